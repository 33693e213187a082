#include "ui/qt/checkable_menu_item.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <utility>

namespace vantrel {
namespace {

QMenu* menuOf(QAction* action) {
  for (QObject* o : action->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(o))
      return menu;
  }
  return nullptr;
}

class CheckableMenuItemAccessible final : public QAccessibleInterface,
                                          public QAccessibleActionInterface {
 public:
  CheckableMenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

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
    return t == QAccessible::Name ? action_->text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect r = menu_->actionGeometry(action_);
    return {menu_->mapToGlobal(r.topLeft()), r.size()};
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.checkable = true;
    s.checked = action_->isChecked();
    s.disabled = !action_->isEnabled();
    s.focusable = true;
    s.invisible = !menu_->isVisible();
    s.focused = s.selected = menu_->isVisible() && menu_->activeAction() == action_;
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  // Toggling selects the item as a click does; later, so that a screen
  // reader's request returns before a window it opens takes the events.
  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString& name) override {
    if (name == toggleAction() && action_->isEnabled())
      QMetaObject::invokeMethod(action_, &QAction::trigger, Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

}  // namespace

QAccessibleInterface* makeCheckableMenuItemAccessible(QAction* action) {
  QMenu* menu = menuOf(action);
  if (!action->isCheckable() || menu == nullptr)
    return nullptr;
  return new CheckableMenuItemAccessible(action, menu);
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
