#pragma once

// Support for the widget tests: the watchdog that keeps an unexpected modal
// window from blocking a test forever, and a lookup of controls by layout
// name.

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string_view>

namespace vantrel::testing {

// Watches for modal windows (message boxes, the voice window). A test that
// expects one queues a handler, which gets the window and must close it. A
// modal window nobody expected fails the running test and is closed, so the
// nested loop it runs ends and the test goes on.
class ModalWatchdog {
 public:
  using Handler = std::function<void(QWidget* modal)>;

  ModalWatchdog();
  ~ModalWatchdog();

  void expect(Handler handler) { expected_.push_back(std::move(handler)); }
  // Handlers queued but never used.
  size_t unusedHandlers() const { return expected_.size(); }

 private:
  void check();

  QTimer timer_;
  std::deque<Handler> expected_;
  QWidget* handling_ = nullptr;
};

QString utf8(std::string_view s);

template <typename T>
T* findNamed(QWidget* root, std::string_view name) {
  return root->findChild<T*>(utf8(name));
}

}  // namespace vantrel::testing
