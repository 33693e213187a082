#pragma once

// The event thread's waits, nested loops and message box on the Win32 message
// queue. Every loop of the program (the main loop, the event-processing waits,
// the voice window's dialog loop) hands each message through dispatch(), so
// the main window's Escape key works the same inside all of them.

#include <windows.h>

#include "core/platform.h"

namespace vantrel::win32 {

class Win32EventLoop final : public EventLoop {
 public:
  // Escape pressed in this window or in one of its controls closes it.
  void setEscapeWindow(HWND window) { escapeWindow_ = window; }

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
  HWND escapeWindow_ = nullptr;
};

}  // namespace vantrel::win32
