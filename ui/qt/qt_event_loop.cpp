#include "ui/qt/qt_event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include "core/phrases.h"
#include "ui/qt/qt_text.h"

namespace vantrel {

void QtEventLoop::pauseBlocking(int ms) {
  // The event thread sleeps; X events queue up in the connection and are
  // handled afterwards, in order.
  if (ms > 0)
    QThread::msleep(static_cast<unsigned long>(ms));
}

void QtEventLoop::handlePendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::waitHandlingEvents(int ms) {
  if (ms <= 0)
    return;
  // Not a nested QEventLoop: Qt's quit (the last window closed) would end
  // that early. processEvents does not look at the quit request, so the wait
  // runs to its end and the main loop ends only once the waiting handler has
  // returned to it. The thread sleeps between events instead of spinning; a
  // precise single-shot timer, re-armed for what is left, wakes it at the
  // end (a coarse timer may fire seconds late on a long wait).
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.setTimerType(Qt::PreciseTimer);
  wake.setSingleShot(true);
  for (;;) {
    const qint64 left = ms - clock.elapsed();
    if (left < 0)
      return;
    wake.start(static_cast<int>(left) + 1);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

int QtEventLoop::showMessageBox(const Text& text, int style, const std::optional<Text>& title) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (style & 0xF0) {
    case 0x10:
      icon = QMessageBox::Critical;
      break;
    case 0x20:
      icon = QMessageBox::Question;
      break;
    case 0x30:
      icon = QMessageBox::Warning;
      break;
    case 0x40:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  // No owner window; application-modal, so every window of the program is
  // blocked while its timers go on ticking in the box's own loop. Only the OK
  // button is offered: the calculator uses no other style.
  QMessageBox box(icon, toQString(title.value_or(Text(phrases::kDefaultBoxTitle))), toQString(text),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return 0;
}

}  // namespace vantrel
