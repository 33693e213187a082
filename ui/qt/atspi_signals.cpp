#include "ui/qt/atspi_signals.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QKeyEvent>
#include <QString>

namespace vantrel {
namespace {

// The connection Qt's bridge opens to the accessibility bus, by the name it
// gives it. A screen reader knows this program by that connection's name:
// what is sent on another connection would come from a stranger.
QDBusConnection bridgeConnection() {
  return QDBusConnection(QStringLiteral("a11y"));
}

// Where the bridge puts each object on the bus, and its application's root.
QString pathOf(QAccessibleInterface* iface) {
  return QStringLiteral("/org/a11y/atspi/accessible/") +
         QString::number(QAccessible::uniqueId(iface));
}
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// AT-SPI's bits for modifiers: the X11 modifier masks, and Num Lock apart.
constexpr int kX11ModifierMasks = 0xff;
constexpr quint32 kX11NumLockMask = 0x10;  // Mod2, where X11 keyboards keep Num Lock
constexpr int kAtspiNumLock = 1 << 14;
constexpr quint32 kAtspiKeyPressed = 0;
constexpr quint32 kAtspiKeyReleased = 1;

// Reports the keypad's keys typed while Num Lock is on. Qt's bridge holds
// every key event back until a screen reader has seen it (without Num Lock)
// and then sends it again as an event of the program's own, which the bridge
// passes on untouched. This filter does the same before the bridge sees the
// key: the screen reader hears it with Num Lock, and the key goes on at once.
// With Num Lock on, a screen reader leaves the keypad to the program and
// never takes such a key, so nothing is waited for.
class KeypadReporter final : public QObject, public QAccessible::ActivationObserver {
 public:
  ~KeypadReporter() override { QAccessible::removeActivationObserver(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
        !event->spontaneous() || !QAccessible::isActive())
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::KeypadModifier) || !(key->nativeModifiers() & kX11NumLockMask))
      return false;
    if (!report(*key))
      return false;
    QKeyEvent again(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                    key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                    key->isAutoRepeat(), static_cast<quint16>(key->count()));
    QCoreApplication::sendEvent(watched, &again);
    event->setAccepted(again.isAccepted());
    return true;
  }

  // The bridge starts filtering when a screen reader turns accessibility on;
  // application filters run last-installed first, so this one is installed
  // again just after the bridge's.
  void accessibilityActiveChanged(bool active) override {
    if (active) {
      QMetaObject::invokeMethod(
          this, [this] { QCoreApplication::instance()->installEventFilter(this); },
          Qt::QueuedConnection);
    }
  }

 private:
  static bool report(const QKeyEvent& key) {
    QDBusConnection bus = bridgeConnection();
    if (!bus.isConnected())
      return false;
    // A text only where it is printable: otherwise the screen reader names
    // the key by its key symbol (KP_Enter), as it does for other programs.
    const QString text = key.text().size() == 1 && key.text()[0].isPrint() ? key.text() : QString();
    QDBusArgument event;
    event.beginStructure();
    event << (key.type() == QEvent::KeyPress ? kAtspiKeyPressed : kAtspiKeyReleased)
          << static_cast<int>(key.nativeVirtualKey()) << static_cast<int>(key.nativeScanCode())
          << ((static_cast<int>(key.nativeModifiers()) & kX11ModifierMasks) | kAtspiNumLock)
          << static_cast<int>(key.timestamp()) << text << !text.isEmpty();
    event.endStructure();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"),
        QStringLiteral("NotifyListenersAsync"));
    call << QVariant::fromValue(event);
    call.setAutoStartService(false);
    return bus.send(call);
  }
};

}  // namespace

void sendNameChange(QObject* object, const QString& name) {
  if (!QAccessible::isActive())
    return;
  QDBusConnection bus = bridgeConnection();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  if (!bus.isConnected() || iface == nullptr)
    return;
  QDBusMessage signal =
      QDBusMessage::createSignal(pathOf(iface), QStringLiteral("org.a11y.atspi.Event.Object"),
                                 QStringLiteral("PropertyChange"));
  QDBusArgument application;
  application.beginStructure();
  application << bus.baseService() << QDBusObjectPath(kRootPath);
  application.endStructure();
  signal << QStringLiteral("accessible-name") << 0 << 0 << QVariant::fromValue(QDBusVariant(name))
         << QVariant::fromValue(application);
  bus.send(signal);
}

void reportKeypadKeysWithNumLock() {
  static KeypadReporter* reporter = [] {
    auto* r = new KeypadReporter;
    r->setParent(QCoreApplication::instance());
    QAccessible::installActivationObserver(r);
    QCoreApplication::instance()->installEventFilter(r);
    return r;
  }();
  (void)reporter;
}

}  // namespace vantrel
