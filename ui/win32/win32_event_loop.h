#pragma once

// The event thread's waits, nested loops and message box on the Win32 message
// queue. Every loop of the program (the main loop, the event-processing waits,
// the voice window's dialog loop) hands each message through dispatch(), so
// the main window's Escape key works the same inside all of them.

#include <windows.h>

#include <functional>

#include "core/platform.h"

namespace vantrel::win32 {

class Win32EventLoop final : public EventLoop {
 public:
  // Escape pressed in this window or in one of its controls closes it.
  void setEscapeWindow(HWND window) { escapeWindow_ = window; }
  // Characters typed on the main keyboard into this window or one of its
  // controls go to typed(), which returns true when it took one. The
  // keypad's characters never do: the keypad is polled.
  void setTypingWindow(HWND window, std::function<bool(char32_t)> typed) {
    typingWindow_ = window;
    typed_ = std::move(typed);
  }

  void pauseBlocking(int ms) override;
  void waitHandlingEvents(int ms) override;
  void handlePendingEvents() override;
  // MessageBoxA with no owner window: task-modal (every window of the thread
  // is disabled while its own loop keeps dispatching, timer ticks included)
  // unless the style asks for system-modal.
  int showMessageBox(const Text& text, int style, const std::optional<Text>& title) override;

  // Pre-translation, keyboard translation and delivery of one message.
  void dispatch(MSG& msg);
  // Runs until the quit message and returns the code it carries.
  int run();

 private:
  bool typedIntoWindow(const MSG& msg);

  HWND escapeWindow_ = nullptr;
  HWND typingWindow_ = nullptr;
  std::function<bool(char32_t)> typed_;
  bool lastKeyFromKeypad_ = false;
};

}  // namespace vantrel::win32
