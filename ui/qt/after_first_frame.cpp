/*
 * Runs a start-up step after a window's first paint: a watcher owned by the window filters its
 * events, and on the first Paint it queues the step and then deletes itself. If the window is
 * destroyed first, the watcher goes with it and the step never runs.
 */
#include "ui/qt/after_first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vantrel {
namespace {

class FirstFrameWatch final : public QObject {
 public:
  FirstFrameWatch(QWidget& window, std::function<void()> step)
      : QObject(&window), step_(std::move(step)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Removed at once, so later paints before the queued call runs cannot queue the step a
      // second time.
      watched->removeEventFilter(this);
      // Queued, so the frame being painted reaches the screen first.
      QTimer::singleShot(0, this, [this] {
        step_();
        deleteLater();
      });
    }
    // Never consumes the event, so the window still paints this frame.
    return false;
  }

 private:
  std::function<void()> step_;
};

}  // namespace

void runAfterFirstFrame(QWidget& window, std::function<void()> step) {
  new FirstFrameWatch(window, std::move(step));
}

}  // namespace vantrel
