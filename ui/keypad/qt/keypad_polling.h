#pragma once

// The keypad polling of the Qt shell: runs pollKeypad at each tick of 时钟1
// on the best key state the desktop offers, and lets 时钟1 rest while no
// polled key is held or pending.
//
// Key state: on X11, that of the whole desktop (X11KeyState), so keypad keys
// typed into other programs reach the calculator. Without an X server (a
// Wayland session without XWayland) the calculator's own windows' key events
// are all there is, and the keys act only while one of them has the focus. On
// Wayland with XWayland both are joined: the X server sees the keys typed into
// X11 programs, the windows' events those typed into the calculator.
//
// A key that one of the calculator's own menus, boxes or the voice window acts
// on is that window's alone, whichever source reports it.
//
// Rest: a tick that finds nothing changes nothing, so while no polled key is
// held or pending, 时钟1 is stopped and the process sleeps (no wake-ups at
// all). News of a key (the X connection becoming readable, or a key event
// of the window) restarts it at the next point of the same 200 ms grid, and
// that tick polls as any other would.

#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <unordered_map>

#include "core/calculator.h"
#include "ui/keypad/window_key_state.h"

class QKeyEvent;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace vantrel {

class X11KeyState;

class KeypadPolling final : public QObject {
 public:
  enum class KeySource {
    Best,         // the desktop's key state where there is one
    WindowsOnly,  // the calculator's own windows' key events
  };

  // tickTimer is 时钟1, whose ticks call tick(); it stays the shell's.
  // desktopKeys: the desktop's key state, opened beforehand (it takes a
  // dozen round trips to the X server, which the shell can make while it
  // starts up); nullptr where there is none.
  KeypadPolling(Calculator& calculator, QTimer& tickTimer, std::unique_ptr<X11KeyState> desktopKeys,
                QObject* parent);
  ~KeypadPolling() override;

  // One tick of 时钟1.
  void tick();

  // True when keys typed into other programs' windows count too.
  bool systemWide() const { return x11_ != nullptr; }
  // True while 时钟1 rests for lack of keys.
  bool resting() const { return resting_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restIfIdle();
  void wake();
  void windowKeyEvent(const QKeyEvent& key);

  Calculator& calculator_;
  QTimer& timer_;
  const QWidget* mainWindow_;
  std::unique_ptr<X11KeyState> x11_;
  WindowKeyState windowKeys_;
  std::unique_ptr<EitherKeyState> either_;
  KeyStateSource* keys_ = nullptr;
  QSocketNotifier* x11News_ = nullptr;
  // A release finds its press by scan code: the key's text may have changed
  // since (Num Lock toggled while the key was held).
  std::unordered_map<quint32, int> heldByScanCode_;

  QElapsedTimer clock_;
  qint64 lastTickMs_ = 0;  // a point of the 200 ms grid
  int depth_ = 0;          // ticks running, nested ones included
  bool resting_ = false;
  bool wakeDue_ = false;
};

// Starts the polling of window's timer 时钟1, owned by window; nullptr when
// window has no such timer. The shell hands tick() to 时钟1.
KeypadPolling* startKeypadPolling(Calculator& calculator, QObject& window,
                                  KeypadPolling::KeySource source = KeypadPolling::KeySource::Best);
KeypadPolling* startKeypadPolling(Calculator& calculator, QObject& window,
                                  std::unique_ptr<X11KeyState> desktopKeys);

}  // namespace vantrel
