#pragma once

// What a screen reader finds in the window's menus. An item that can be
// checked (语音提示, 标准型) is a check box, checked or not: Qt's own view of a
// menu item tells a listener the check mark only when it is set, never that
// the item can be checked, so an unchecked 语音提示 would sound like a plain
// command. The menus that hold such items get a view of their own, since
// Qt's finds only menu items among its children, and a screen reader drops a
// focused child that its menu cannot find. Each change of a mark is
// reported once.

class QAccessibleInterface;
class QAction;
class QMenu;

namespace vantrel {

// The view of action when it sits in a drop-down menu; else null (the menu
// bar's items are Qt's own).
QAccessibleInterface* makeMenuItemAccessible(QAction* action);

// The view of a drop-down menu, holding the views above.
QAccessibleInterface* makeMenuAccessible(QMenu* menu);

// Reports every change of action's check mark to a screen reader, once the
// handling of the event that changed it is over: a mark that Qt flips and
// the menu's handler sets again within one selection is one change, or none.
void announceCheckChanges(QAction* action);

}  // namespace vantrel
