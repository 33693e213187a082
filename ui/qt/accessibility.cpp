#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <string_view>
#include <utility>

#include "ui/qt/atspi_signals.h"
#include "ui/qt/checkable_menu_item.h"
#include "ui/qt/display_line.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/voice_window.h"

namespace vantrel {
namespace {

// Layout names a listener would not understand, and what to say instead.
constexpr std::pair<std::string_view, std::string_view> kNamesForListeners[] = {
    {"编辑框1", "输入或结果"},    // the number being entered, or the result
    {"编辑框2", "第一个操作数"},  // the first operand
    {"编辑框4", "运算符"},        // the chosen operator
    {"分组框1", "显示屏"},        // the frame of the three lines above
    {"分组框2", "进制"},          // the four radix radio buttons, as captioned
    {"组合框1", "语音库"},        // the voice window's list of voices
};

QAccessibleInterface* vantrelAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(DisplayLine::staticMetaObject.className()))
    return makeDisplayLineAccessible(static_cast<DisplayLine*>(object));
  // A top-level window with a caption and no minimise button that blocks the
  // main window until closed: a dialog, not a plain pane.
  if (className == QLatin1String(VoiceWindow::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
  if (className == QLatin1String(QAction::staticMetaObject.className()))
    return makeMenuItemAccessible(static_cast<QAction*>(object));
  if (className == QLatin1String(QMenu::staticMetaObject.className()))
    return makeMenuAccessible(static_cast<QMenu*>(object));
  return nullptr;
}

class CaptionAnnouncer final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Sent on the bridge's connection with the new caption: Qt's own name
    // change event carries the window instead, which a screen reader cannot
    // speak.
    if (event->type() == QEvent::WindowTitleChange) {
      if (auto* w = qobject_cast<QWidget*>(watched))
        sendNameChange(w, w->windowTitle());
    }
    return false;
  }
};

}  // namespace

void announceCaptionChanges(QWidget* w) {
  // One filter for every window, living as long as the application.
  static auto* announcer = [] {
    auto* a = new CaptionAnnouncer;
    a->setParent(QCoreApplication::instance());
    return a;
  }();
  w->installEventFilter(announcer);
}

QString accessibleNameFor(const layout::Control& c) {
  for (const auto& [name, spoken] : kNamesForListeners) {
    if (name == c.name)
      return fromUtf8(spoken);
  }
  return fromUtf8(c.name);
}

void installAccessibility() {
  static bool installed = false;
  if (std::exchange(installed, true))
    return;
  QAccessible::installFactory(vantrelAccessible);
  reportKeypadKeysWithNumLock();
}

}  // namespace vantrel
