#pragma once

// The services the core asks of the platform. The desktop shell implements
// them; tests implement them with fakes. Nothing here names a toolkit.

#include <optional>

#include "core/keys.h"
#include "core/text.h"

namespace vantrel {

// What the main window shows of the calculator. Each call takes effect at
// once, so a nested wait or a message box already shows the new state.
class WindowView {
 public:
  virtual ~WindowView() = default;
  virtual void showEntry(const Text& entry) = 0;      // 编辑框1
  virtual void showOperand(const Text& operand) = 0;  // 编辑框2
  virtual void showOpMark(const Text& opMark) = 0;    // 编辑框4
  virtual void setCaption(const Text& caption) = 0;
  virtual void setKeyEnabled(Key key, bool enabled) = 0;
  // Changes this radio button's mark only; the other three keep theirs, and
  // no click is raised.
  virtual void setRadioChecked(Radix radix, bool checked) = 0;
};

// Message box style: information icon, one OK button.
inline constexpr int kInformationBox = 64;

// The event thread's ways of letting time pass, and the message box.
class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Sleeps; whatever arrives meanwhile is handled afterwards, in order.
  virtual void pauseBlocking(int ms) = 0;
  // Handles every event that arrives for ms milliseconds. A request to quit
  // stays pending until the waiting handler has returned to the main loop.
  virtual void waitHandlingEvents(int ms) = 0;
  // Handles the events already waiting, then returns.
  virtual void handlePendingEvents() = 0;
  // Application-modal; timer ticks go on meanwhile. No title gives "信息：".
  // Returns the button that closed the box (0 for OK).
  virtual int showMessageBox(const Text& text, int style, const std::optional<Text>& title) = 0;
};

// Where every key operation hands its phrase. The speech layer decides
// whether anything is heard and reports a refused phrase.
class PromptSink {
 public:
  virtual ~PromptSink() = default;
  virtual void speakPrompt(const Text& phrase) = 0;
};

// The system clipboard as plain GBK text.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The empty text when the clipboard holds no text or cannot be opened.
  virtual Text readClipboardText() = 0;
  // True when the clipboard now holds the text.
  virtual bool writeClipboardText(const Text& text) = 0;
};

}  // namespace vantrel
