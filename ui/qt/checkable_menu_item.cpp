#include "ui/qt/checkable_menu_item.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <utility>

namespace vantrel {
namespace {

// The drop-down menu that holds action, if any. The item of the menu bar
// that opens a menu is left to Qt (it holds the menu), and so is any other
// opener of a menu.
QMenu* menuOf(QAction* action) {
  if (action->menu() != nullptr)
    return nullptr;
  for (QObject* o : action->associatedObjects()) {
    auto* menu = qobject_cast<QMenu*>(o);
    if (menu != nullptr && menu->actions().contains(action))
      return menu;
  }
  return nullptr;
}

// An item of one of the window's menus: a check box when it can be checked
// (语音提示, 标准型: Qt 6.4 tells a screen reader of no menu item that it can
// be checked, so an unchecked one would sound like a plain command), a
// separator, or a plain menu item.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

  bool isValid() const override { return !action_.isNull() && !menu_.isNull(); }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && !action_->isSeparator() ? action_->text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect r = menu_->actionGeometry(action_);
    return {menu_->mapToGlobal(r.topLeft()), r.size()};
  }
  QAccessible::Role role() const override {
    if (action_->isSeparator())
      return QAccessible::Separator;
    return action_->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.checkable = action_->isCheckable();
    s.checked = action_->isChecked();
    s.disabled = !action_->isEnabled();
    s.focusable = !action_->isSeparator();
    s.invisible = !menu_->isVisible() || !action_->isVisible();
    s.focused = s.selected = menu_->isVisible() && menu_->activeAction() == action_;
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  // Choosing the item as a click does; later, so that a screen reader's
  // request returns before a window it opens takes the events.
  QStringList actionNames() const override {
    if (action_->isSeparator())
      return {};
    return {action_->isCheckable() ? toggleAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    if (actionNames().contains(name) && action_->isEnabled())
      QMetaObject::invokeMethod(action_, &QAction::trigger, Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

// A drop-down menu of the menu bar. Qt's own view of a menu finds only
// menu items and separators among its children: a check box in it would
// have no index, and a screen reader drops a focused child whose index is
// unknown. This view holds the items above, each at its place.
class MenuAccessible final : public QAccessibleWidget {
 public:
  explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

  int childCount() const override { return static_cast<int>(menu()->actions().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = menu()->actions();
    if (index < 0 || index >= actions.size())
      return nullptr;
    return QAccessible::queryAccessibleInterface(actions.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr)
      return -1;
    return static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
    return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    QAction* action = menu()->activeAction();
    return action != nullptr ? QAccessible::queryAccessibleInterface(action) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return menu()->title();
    return QAccessibleWidget::text(t);
  }
  // The menu bar's item that opens this menu, as with Qt's own menus.
  QAccessibleInterface* parent() const override {
    QAction* opener = menu()->menuAction();
    for (QObject* o : opener->associatedObjects()) {
      auto* bar = qobject_cast<QMenuBar*>(o);
      QAccessibleInterface* barView = bar ? QAccessible::queryAccessibleInterface(bar) : nullptr;
      if (barView != nullptr)
        return barView->child(static_cast<int>(bar->actions().indexOf(opener)));
    }
    return QAccessibleWidget::parent();
  }

 private:
  QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

}  // namespace

QAccessibleInterface* makeMenuItemAccessible(QAction* action) {
  QMenu* menu = menuOf(action);
  return menu != nullptr ? new MenuItemAccessible(action, menu) : nullptr;
}

QAccessibleInterface* makeMenuAccessible(QMenu* menu) {
  return new MenuAccessible(menu);
}

void announceCheckChanges(QAction* action) {
  // What a listener was last told, and whether a report is on its way.
  struct Announced {
    bool checked;
    bool pending = false;
  };
  auto announced = std::make_shared<Announced>(Announced{action->isChecked()});
  QObject::connect(action, &QAction::toggled, action, [action, announced] {
    if (std::exchange(announced->pending, true))
      return;
    // A zero timer runs once the handler that flipped the mark is done, or
    // inside the first event loop it opens (the voice window's).
    QTimer::singleShot(0, action, [action, announced] {
      announced->pending = false;
      if (action->isChecked() == announced->checked || !QAccessible::isActive())
        return;
      announced->checked = action->isChecked();
      QAccessible::State changed;
      changed.checked = true;
      QAccessibleStateChangeEvent event(action, changed);
      QAccessible::updateAccessibility(&event);
    });
  });
}

}  // namespace vantrel
