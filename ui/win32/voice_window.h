#pragma once

// The voice selection window on Win32, opened only in dialog mode: always on
// top, no taskbar button, no minimise, and Escape does not close it. It lives
// for one voice selection.

#include <windows.h>

#include "speech/speech_engine.h"
#include "speech/voice_selection.h"
#include "ui/win32/win32_event_loop.h"
#include "ui/win32/win32_layout.h"

namespace vantrel::win32 {

class VoiceWindow final : public VoiceList {
 public:
  VoiceWindow(Win32EventLoop& loop, SpeechEngine& engine);
  ~VoiceWindow() override;
  VoiceWindow(const VoiceWindow&) = delete;
  VoiceWindow& operator=(const VoiceWindow&) = delete;

  // Creates the window (fillVoiceList runs before it is shown), disables
  // mainWindow and handles events, its timer ticks included, until the user
  // has closed the window; then enables mainWindow again. False when the
  // window cannot be created.
  bool runModal(HWND mainWindow);

  // VoiceList: 组合框1.
  void addItem(const Text& name) override;
  Text text() const override;

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  Win32EventLoop& loop_;
  SpeechEngine& engine_;
  HWND window_ = nullptr;
  HWND combo_ = nullptr;
  HWND mainWindow_ = nullptr;
  FontSet fonts_;
  WindowIcons icons_;
  PlacedControls placed_;
};

}  // namespace vantrel::win32
