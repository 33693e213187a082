#include "ui/keypad/qt/keypad_polling.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSocketNotifier>
#include <QTimer>
#include <string>

#include "ui/keypad/poll_keypad.h"
#include "ui/keypad/x11_key_state.h"

// Keysyms are plain numbers shared by X11 and Wayland (xkbcommon); this
// header defines them and nothing else.
#include <X11/keysym.h>

namespace vantrel {

namespace {

// Where the platform gives no keysym: Qt's key, and its keypad flag for the
// keys the main keyboard has too.
int virtualKeyOfQtKey(int qtKey, bool keypad) {
  switch (qtKey) {
    case Qt::Key_Backspace:
      return kVkBack;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kVkReturn;
    default:
      break;
  }
  if (!keypad)
    return 0;
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return kVkNumpad0 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk:
      return kVkMultiply;
    case Qt::Key_Plus:
      return kVkAdd;
    case Qt::Key_Minus:
      return kVkSubtract;
    case Qt::Key_Slash:
      return kVkDivide;
    case Qt::Key_Period:
    case Qt::Key_Comma:  // the keypad's point where the decimal mark is a comma
      return kVkDecimal;
    default:
      return 0;
  }
}

// The virtual-key code of a key event of the calculator's windows, 0 for keys
// that are not polled. The key is known by its keysym, which X11 and Wayland
// both hand over as the event's native virtual key: the keypad's digits and
// point are KP_0 .. KP_9 and KP_Decimal only while Num Lock is on and Shift is
// not held (otherwise they are cursor keys, and 0), whatever modifier flags
// the platform plugin sets. Where the platform gives no keysym (0), Qt's key
// and its keypad flag decide instead.
int virtualKeyOf(quint32 keysym, int qtKey, bool keypad) {
  if (keysym == 0)
    return virtualKeyOfQtKey(qtKey, keypad);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    return kVkNumpad0 + static_cast<int>(keysym - XK_KP_0);
  switch (keysym) {
    case XK_BackSpace:
      return kVkBack;
    case XK_Return:
    case XK_KP_Enter:
      return kVkReturn;
    case XK_KP_Multiply:
      return kVkMultiply;
    case XK_KP_Add:
      return kVkAdd;
    case XK_KP_Subtract:
      return kVkSubtract;
    case XK_KP_Divide:
      return kVkDivide;
    case XK_KP_Decimal:
    case XK_KP_Separator:  // the keypad's point where the decimal mark is a comma
      return kVkDecimal;
    default:
      return 0;
  }
}

int virtualKeyOf(const QKeyEvent& event) {
  return virtualKeyOf(event.nativeVirtualKey(), event.key(),
                      event.modifiers().testFlag(Qt::KeypadModifier));
}

// Whether a key typed now goes to a window of the calculator that acts on it
// itself: an open menu or list, the menu bar in its keyboard mode, a message
// box, the about box or the voice window (mainWindow is the one window whose
// keys are the keypad's). Return chooses a menu item, presses a box's
// button and takes the voice window's choice; a text field takes what is
// typed into it, digits, operators, point and Backspace. Such a key is the
// window's, not also a keypad key. Digits typed while a box shows are not
// the box's, and act.
bool ownWindowTakes(int virtualKey, const QWidget* mainWindow) {
  // An open menu chooses its item with Return (its items have no access
  // keys); an open list takes whatever is typed to find an item.
  if (QWidget* popup = QApplication::activePopupWidget())
    return virtualKey == kVkReturn || qobject_cast<QMenu*>(popup) == nullptr;
  QWidget* focus = QApplication::focusWidget();
  // Alt gives the menu bar the keyboard; Return opens the menu it shows.
  if (qobject_cast<QMenuBar*>(focus) != nullptr)
    return virtualKey == kVkReturn;
  const QWidget* window = QApplication::activeWindow();
  if (window == nullptr || window == mainWindow)
    return false;
  if (virtualKey == kVkReturn)
    return true;
  // The voice window's list has a text field to type a voice's name into;
  // the field's list is its focus.
  if (const auto* list = qobject_cast<QComboBox*>(focus))
    return list->isEditable();
  const auto* field = qobject_cast<QLineEdit*>(focus);
  return field != nullptr && !field->isReadOnly();
}

std::unique_ptr<X11KeyState> desktopKeysFor(KeypadPolling::KeySource source) {
  if (source != KeypadPolling::KeySource::Best)
    return nullptr;
  return X11KeyState::open(nullptr, nullptr);
}

}  // namespace

KeypadPolling::KeypadPolling(Calculator& calculator, QTimer& tickTimer,
                             std::unique_ptr<X11KeyState> desktopKeys, QObject* parent)
    : QObject(parent),
      calculator_(calculator),
      timer_(tickTimer),
      mainWindow_(qobject_cast<const QWidget*>(parent)),
      x11_(std::move(desktopKeys)) {
  clock_.start();
  const bool x11Windows = QGuiApplication::platformName() == QStringLiteral("xcb");
  if (x11_ != nullptr && x11Windows) {
    keys_ = x11_.get();  // the calculator's windows are X11 windows: seen already
  } else if (x11_ != nullptr) {
    either_ = std::make_unique<EitherKeyState>(*x11_, windowKeys_);
    keys_ = either_.get();
  } else {
    keys_ = &windowKeys_;
  }
  // The windows' key events are watched on every platform: where they are a
  // source, and on X11 to learn which keys the calculator's own menus and
  // boxes took.
  qApp->installEventFilter(this);
  if (keys_ != x11_.get()) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
      if (s != Qt::ApplicationActive) {
        windowKeys_.focusLost();
        heldByScanCode_.clear();
      }
    });
  }
  if (x11_ != nullptr) {
    // An open menu of the calculator grabs the keyboard; its keys still count.
    x11_->setOwnGrabCheck([] { return QApplication::activePopupWidget() != nullptr; });
    x11_->setOwnWindowTakes([this](int vk) { return ownWindowTakes(vk, mainWindow_); });
    // Key events are read as they arrive, not only at ticks, so that whether
    // the keyboard was private is asked while the key is new. The X
    // connection carries nothing else, so an idle calculator still sleeps.
    x11News_ = new QSocketNotifier(static_cast<qintptr>(x11_->connectionFd()),
                                   QSocketNotifier::Read, this);
    connect(x11News_, &QSocketNotifier::activated, this, [this] {
      if (keys_->keyDownOrPending() && resting_)
        wake();
    });
  }
}

KeypadPolling::~KeypadPolling() {
  if (qApp != nullptr)
    qApp->removeEventFilter(this);
  delete x11News_;  // before the connection whose descriptor it watches closes
}

void KeypadPolling::tick() {
  if (depth_ == 0)
    lastTickMs_ = clock_.elapsed();
  // Qt never delivers a timer's timeout inside its own slot, so while this
  // tick waits (backspace, a message box) 时钟1 would stay silent, and the
  // tick due meanwhile would be lost. Restarting it registers a new timer,
  // which does fire inside the wait and runs a nested tick there, which
  // restarts it in turn: ticks nest at every depth. The next tick falls due
  // one period after this one began, as a timer's would.
  if (!resting_)
    timer_.start();
  ++depth_;
  pollKeypad(*keys_, calculator_);
  --depth_;
  // A tick nested in a wait of the outer one leaves the resting to it.
  if (depth_ == 0)
    restIfIdle();
}

void KeypadPolling::restIfIdle() {
  if (resting_ || wakeDue_ || keys_->keyDownOrPending())
    return;
  timer_.stop();
  // keyDownOrPending has just emptied the X connection's queue, so whatever
  // comes next makes its descriptor readable.
  resting_ = true;
}

void KeypadPolling::wake() {
  resting_ = false;
  const qint64 period = timer_.interval() > 0 ? timer_.interval() : kPollPeriodMs;
  const qint64 sinceTick = clock_.elapsed() - lastTickMs_;
  const qint64 wait = (period - sinceTick % period) % period;
  wakeDue_ = true;
  QTimer::singleShot(static_cast<int>(wait), Qt::PreciseTimer, this, [this] {
    wakeDue_ = false;
    timer_.start();  // the grid goes on from this tick
    tick();
  });
}

bool KeypadPolling::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
    windowKeyEvent(*static_cast<const QKeyEvent*>(event));
  return QObject::eventFilter(watched, event);
}

void KeypadPolling::windowKeyEvent(const QKeyEvent& key) {
  // The same event comes here once for each object it is offered to on its
  // way up; the key state takes a press of a held key as nothing, and a
  // claim of a claimed press changes nothing.
  if (key.isAutoRepeat())
    return;
  const int vk = virtualKeyOf(key);
  const bool press = key.type() == QEvent::KeyPress;
  if (keys_ == x11_.get()) {
    // The X server has told of this key already, or will: only a press that
    // a window of the calculator acts on needs telling back.
    if (press && vk != 0 && ownWindowTakes(vk, mainWindow_))
      x11_->claimPress(key.nativeScanCode(), key.timestamp());
    return;
  }
  // Events made up without a scan code are matched by their key.
  const quint32 scanCode =
      key.nativeScanCode() != 0 ? key.nativeScanCode() : 0x80000000u | static_cast<quint32>(vk);
  if (press && vk != 0) {
    if (heldByScanCode_.contains(scanCode) || ownWindowTakes(vk, mainWindow_))
      return;
    heldByScanCode_[scanCode] = vk;
    windowKeys_.keyPressed(vk);
    if (resting_)
      wake();
  } else if (!press) {
    if (auto held = heldByScanCode_.find(scanCode); held != heldByScanCode_.end()) {
      windowKeys_.keyReleased(held->second);
      heldByScanCode_.erase(held);
    }
  }
}

KeypadPolling* startKeypadPolling(Calculator& calculator, QObject& window,
                                  KeypadPolling::KeySource source) {
  return startKeypadPolling(calculator, window, desktopKeysFor(source));
}

KeypadPolling* startKeypadPolling(Calculator& calculator, QObject& window,
                                  std::unique_ptr<X11KeyState> desktopKeys) {
  auto* timer = window.findChild<QTimer*>(QString::fromUtf8("时钟1"));
  if (timer == nullptr)
    return nullptr;
  return new KeypadPolling(calculator, *timer, std::move(desktopKeys), &window);
}

}  // namespace vantrel
