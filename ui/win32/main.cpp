// Vantrel's entry on Windows: OLE on the event thread, the floating-point
// environment, the one speech engine and its exit step, the main window, the
// message loop, and the exit steps at the end.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <memory>
#include <utility>

#include "core/gbk_wide.h"
#include "core/phrases.h"
#include "speech/platform_engine.h"
#include "ui/app/shutdown.h"
#include "ui/keypad/claimed_key_state.h"
#include "ui/win32/async_key_state.h"
#include "ui/win32/main_window.h"
#include "ui/win32/own_window_keys.h"
#include "ui/win32/win32_clipboard.h"
#include "ui/win32/win32_event_loop.h"

namespace {

// The process exit code of a failed start-up.
constexpr int kStartupFailed = -1;

// The one engine of the process, released by the exit step.
std::unique_ptr<vantrel::SpeechEngine> speechEngine;
bool oleInitialised = false;

void closeSpeechEngine() {
  if (speechEngine) {
    speechEngine->close();
    speechEngine.reset();
  }
}

void uninitialiseOle() {
  if (std::exchange(oleInitialised, false))
    OleUninitialize();
}

// "退出": the exit steps, then OLE, then the process ends at once; no handler
// runs for the end of the windows.
[[noreturn]] void exitProgram() {
  vantrel::runExitSteps();
  uninitialiseOle();
  vantrel::endProgram(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The window layer: OLE (COM) in a single-threaded apartment on this thread.
  oleInitialised = SUCCEEDED(OleInitialize(nullptr));

  // The version 6 controls that the manifest asks for.
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  vantrel::resetFloatingPoint();

  speechEngine = vantrel::makePlatformSpeechEngine();
  speechEngine->open();  // a failure leaves it empty, silently
  vantrel::registerExitStep(closeSpeechEngine);

  vantrel::win32::Win32EventLoop loop;
  vantrel::win32::AsyncKeyState desktopKeys;
  // Less the keys the program's own menus, boxes and voice window take.
  vantrel::ClaimedKeyState keys(desktopKeys);
  const vantrel::win32::OwnWindowKeys ownWindowKeys(keys);
  vantrel::win32::Win32Clipboard clipboard;
  auto window = std::make_unique<vantrel::win32::MainWindow>(loop, *speechEngine, keys, clipboard,
                                                             &exitProgram);
  if (!window->create()) {
    const std::wstring text = vantrel::gbkToWide(vantrel::phrases::kWindowFailed);
    MessageBoxW(nullptr, text.c_str(), L"Vantrel", MB_ICONERROR | MB_TASKMODAL);
    vantrel::discardExitSteps();
    uninitialiseOle();
    return kStartupFailed;
  }

  const int code = loop.run();

  // The last window is gone; its object goes before the exit steps, so no
  // handler of it can reach the engine they release.
  window.reset();
  vantrel::runExitSteps();
  uninitialiseOle();
  return code;
}
