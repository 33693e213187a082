// Vantrel's entry: the command line, the window layer, the floating-point
// environment, the one speech engine and its exit step, the main window, the
// event loop, and the exit steps at the end.

#include <QApplication>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include "speech/deferred_open_engine.h"
#include "speech/platform_engine.h"
#include "ui/app/command_line.h"
#include "ui/app/shutdown.h"
#include "ui/keypad/qt/keypad_polling.h"
#include "ui/keypad/x11_key_state.h"
#include "ui/qt/clipboard_handoff.h"
#include "ui/qt/display_check.h"
#include "ui/qt/layout_builder.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_event_loop.h"
#include "ui/qt/qt_translation.h"

namespace {

// The one engine of the process, released by the exit step.
std::unique_ptr<vantrel::DeferredOpenEngine> speechEngine;

void closeSpeechEngine() {
  if (speechEngine) {
    speechEngine->close();
    speechEngine.reset();
  }
}

// What each tick of 时钟1 runs: the keypad polling (ui/keypad), on the
// desktop's key state where there is one.
std::function<void()> keypadPolling(vantrel::MainWindow& window,
                                    std::unique_ptr<vantrel::X11KeyState> desktopKeys) {
  vantrel::KeypadPolling* polling =
      vantrel::startKeypadPolling(window.calculator(), window, std::move(desktopKeys));
  if (polling == nullptr)
    return {};
  return [polling] { polling->tick(); };
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are answered on a terminal without a display.
  if (const auto code = vantrel::answerCommandLine(argc, argv, stdout, stderr))
    return *code;

  // The desktop's key state is set up on a thread of its own while Qt starts:
  // a dozen round trips to the X server on the other connection, which need
  // not hold up the first frame. It is ready before the window is shown, as
  // the polling of keys typed right after the window maps needs.
  auto desktopKeys =
      std::async(std::launch::async, [] { return vantrel::X11KeyState::open(nullptr, nullptr); });

  // The −1 of a failed start-up, as the process exit code shows it.
  constexpr int kStartupFailed = 255;
  if (const std::string problem = vantrel::displayProblem(); !problem.empty()) {
    std::fprintf(stderr, "vantrel: %s\n", problem.c_str());
    return kStartupFailed;
  }

  // Qt's own options are not the program's: Qt is given none of them.
  int qtArgc = argc > 0 ? 1 : 0;
  QApplication app(qtArgc, argv);
  // The windows' class (WM_CLASS) is the application name, which the
  // desktop entry gives as its StartupWMClass so docks link the windows to
  // it; set here, not taken from however the program was started. It stays
  // the program's plain name, which a screen reader announces.
  QCoreApplication::setApplicationName(QStringLiteral("vantrel"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vantrel.Vantrel"));

  vantrel::resetFloatingPoint();

  // The engine opens at its first use. Prompts start switched off, and
  // switching them on reopens the engine before anything can be spoken (the
  // voice window lists the voices of a fresh engine), so an engine opened
  // any sooner would be closed again unheard. Until then neither the
  // synthesiser nor its libraries are loaded, and a calculator that never
  // speaks never pays for them. A failure leaves it empty, silently.
  speechEngine = std::make_unique<vantrel::DeferredOpenEngine>(vantrel::makePlatformSpeechEngine());
  speechEngine->openLater();
  vantrel::registerExitStep(closeSpeechEngine);

  vantrel::loadQtChineseTranslation(app);

  vantrel::QtEventLoop loop;
  vantrel::QtClipboard clipboard;
  // 退出 ends the process at once; the text copied last is handed to a
  // clipboard manager first, as Qt does itself on the normal end.
  auto window = std::make_unique<vantrel::MainWindow>(*speechEngine, loop, clipboard, [] {
    vantrel::handClipboardToManager();
    vantrel::endProgram(0);
  });
  window->setKeypadTick(keypadPolling(*window, desktopKeys.get()));
  vantrel::centreOnScreen(vantrel::layout::mainWindowLayout(), window.get());
  window->show();

  QApplication::exec();

  // The last window has been closed: it goes before the exit steps, so no
  // handler of it can reach the engine they release.
  window.reset();
  vantrel::runExitSteps();
  return 0;
}
