#pragma once

// What a screen reader finds for a checkable menu item (语音提示, 标准型):
// Qt's own view of a menu item tells a listener the check mark when it is
// set, never that the item can be checked, so an unchecked 语音提示 sounds
// like a plain command. This view presents it as a menu item that can be
// checked, checked or not ("语音提示 未选中"), and reports each change of its
// mark once. It stays a menu item: Qt's menu finds only menu items among its
// children, and a screen reader drops a focused child its menu cannot find.

class QAccessibleInterface;
class QAction;

namespace vantrel {

// The view of action, when it is checkable and sits in a menu; else null.
QAccessibleInterface* makeCheckableMenuItemAccessible(QAction* action);

// Reports every change of action's check mark to a screen reader, once the
// handling of the event that changed it is over: a mark that Qt flips and
// the menu's handler sets again within one selection is one change, or none.
void announceCheckChanges(QAction* action);

}  // namespace vantrel
