/*
 * Every 50 ms the watchdog checks the active modal window and hands it to the oldest queued
 * handler; with none queued, it fails the running test and closes the window.
 */
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <QMessageBox>

namespace vantrel::testing {

QString utf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

ModalWatchdog::ModalWatchdog() {
  timer_.setInterval(50);
  QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
  timer_.start();
}

ModalWatchdog::~ModalWatchdog() = default;

void ModalWatchdog::check() {
  QWidget* modal = QApplication::activeModalWidget();
  // A handler may wait and let the timer fire again; skipping `handling_` keeps that same window
  // from reaching a second handler or failing the test.
  if (modal == nullptr || !modal->isVisible() || modal == handling_)
    return;
  if (!expected_.empty()) {
    Handler handler = std::move(expected_.front());
    expected_.pop_front();
    handling_ = modal;
    handler(modal);
    handling_ = nullptr;
    return;
  }
  ADD_FAILURE() << "an unexpected modal window would block: \""
                << modal->windowTitle().toStdString() << "\" "
                << (qobject_cast<QMessageBox*>(modal)
                        ? qobject_cast<QMessageBox*>(modal)->text().toStdString()
                        : std::string());
  // Closing ends the modal's nested loop so the test continues.
  modal->close();
}

}  // namespace vantrel::testing
