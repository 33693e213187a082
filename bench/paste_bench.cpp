// How long a paste takes to be on screen, and the keys after it, in the real
// main window: another program (xclip) owns the clipboard, as when the user
// copied elsewhere, and the text crosses the X server to reach the entry.
// For each text: the time from choosing 粘贴 to the entry line painted, then
// backspace, the key 7 and equals on the long entry, each to its repaint,
// less the waits the keys make by design (100 ms for backspace and 7).
// Prints figures only.
//   scripts/with-test-env.sh build/release/bench/vantrel_paste_bench [MB...]

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <QThread>
#include <cstdio>
#include <functional>
#include <string>

#include "speech/fake/fake_speech_engine.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_event_loop.h"
#include "ui/qt/qt_translation.h"

namespace {

struct Case {
  const char* what;
  std::string unit;  // repeated up to the size
};

std::string repeated(const std::string& unit, size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes)
    s += unit;
  s.resize(bytes - bytes % unit.size());
  return s;
}

// Starts xclip owning the clipboard with text, and waits until it answers.
QProcess* offer(const std::string& text, QTemporaryFile& file) {
  file.open();
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.flush();
  auto* owner = new QProcess;
  owner->start(QStringLiteral("xclip"),
               {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                QStringLiteral("-i"), file.fileName()});
  owner->waitForStarted();
  for (int i = 0; i < 200; ++i) {
    QProcess probe;
    probe.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-t"), QStringLiteral("TARGETS")});
    probe.waitForFinished();
    if (probe.exitCode() == 0 && !probe.readAllStandardOutput().isEmpty())
      break;
    QThread::msleep(50);
  }
  return owner;
}

}  // namespace

int main(int argc, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  vantrel::loadQtChineseTranslation(app);
  std::vector<size_t> sizesMb;
  for (int i = 1; i < argc; ++i)
    sizesMb.push_back(std::stoul(argv[i]));
  if (sizesMb.empty())
    sizesMb = {1, 10, 100};

  vantrel::FakeSpeechEngine engine;
  vantrel::QtEventLoop loop;
  vantrel::QtClipboard clipboard;
  vantrel::MainWindow window(engine, loop, clipboard, [] {});
  window.show();
  QApplication::processEvents();

  QAction* paste = window.menuBar()->findChild<QAction*>(QStringLiteral("粘贴"));
  auto* entryLine = window.findChild<QWidget*>(QStringLiteral("编辑框1"));
  auto button = [&](const char* name) {
    return window.findChild<QPushButton*>(QString::fromUtf8(name));
  };
  // Milliseconds from the start of what to the entry line repainted.
  auto timed = [&](const std::function<void()>& what) {
    QElapsedTimer clock;
    clock.start();
    what();
    entryLine->repaint();
    QApplication::sync();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
  };

  const Case cases[] = {
      {"digits", "1234567890"},   {"FF FE 00 01 bytes", std::string("\xFF\xFE\x00\x01", 4)},
      {"U+FFFD", "\xEF\xBF\xBD"}, {"emoji U+1F600", "\xF0\x9F\x98\x80"},
      {"han 中", "\xE4\xB8\xAD"},
  };
  std::printf("%-18s %6s %10s %10s %10s %10s %12s\n", "text", "MB", "paste_ms", "back_ms",
              "key7_ms", "equals_ms", "entry_bytes");
  for (size_t mb : sizesMb) {
    for (const Case& c : cases) {
      const std::string text = repeated(c.unit, mb << 20);
      QTemporaryFile file;
      QProcess* owner = offer(text, file);
      vantrel::CalcState start;
      window.calculator().setState(start);
      QApplication::processEvents();
      const double pasteMs = timed([&] { paste->trigger(); });
      const size_t entryBytes = window.calculator().state().entry.size();
      owner->kill();
      owner->waitForFinished();
      delete owner;
      // The keys' own waits: 100 ms in backspace and before a digit.
      const double backMs = timed([&] { button("退格")->click(); }) - 100;
      const double key7Ms = timed([&] { button("数字7")->click(); }) - 100;
      const double equalsMs = timed([&] { button("等号")->click(); });
      std::printf("%-18s %6zu %10.1f %10.1f %10.1f %10.1f %12zu\n", c.what, mb, pasteMs, backMs,
                  key7Ms, equalsMs, entryBytes);
      std::fflush(stdout);
    }
  }
  return 0;
}
