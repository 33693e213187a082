// How long 退出 spends handing the copied text to a clipboard manager before
// the process ends: with none running (the bare X server of the test
// display), and with one running (start one first, for example the tests'
// build/dev/ui/tests/vantrel_test_clipboard_manager), for texts from a
// typed number to a 16 MB paste. Prints the median and range per size.
//   scripts/with-test-env.sh build/release/bench/vantrel_clipboard_handoff_bench [runs]

#include <QApplication>
#include <QClipboard>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/qt/clipboard_handoff.h"

namespace {

const char* resultName(vantrel::ClipboardHandoff r) {
  switch (r) {
    case vantrel::ClipboardHandoff::NotOwned:
      return "not owned";
    case vantrel::ClipboardHandoff::NoManager:
      return "no manager";
    case vantrel::ClipboardHandoff::Saved:
      return "saved";
    case vantrel::ClipboardHandoff::Refused:
      return "refused";
    case vantrel::ClipboardHandoff::TimedOut:
      return "timed out";
    case vantrel::ClipboardHandoff::NoDisplay:
      return "no display";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QClipboard* clipboard = QGuiApplication::clipboard();
  std::printf("%10s  %-12s %26s\n", "bytes", "result", "ms: median [min-max]");
  for (const int size : {2, 1024, 1 << 20, 16 << 20}) {
    const QString text(size, QLatin1Char('7'));
    std::vector<double> times;
    vantrel::ClipboardHandoff result = vantrel::ClipboardHandoff::NotOwned;
    for (int i = 0; i < runs; ++i) {
      clipboard->setText(text);
      const auto start = std::chrono::steady_clock::now();
      result = vantrel::handClipboardToManager();
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      // Let Qt hear that a manager took the clipboard over before the next run.
      QThread::msleep(20);
      QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("%10d  %-12s %10.2f [%.2f-%.2f]\n", size, resultName(result),
                times[times.size() / 2], times.front(), times.back());
  }
  return 0;
}
