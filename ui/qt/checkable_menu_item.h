#pragma once

// What a screen reader finds for a checkable menu item (语音提示): Qt's own
// view of a menu item tells a listener the check mark when it is set, never
// that the item can be checked, so an unchecked 语音提示 sounds like a plain
// command. This view presents it as a check box inside its menu, checked or
// not, and reports each change of its mark.

class QAccessibleInterface;
class QAction;

namespace vantrel {

// The view of action, when it is checkable and sits in a menu; else null.
QAccessibleInterface* makeCheckableMenuItemAccessible(QAction* action);

// Reports every change of action's check mark to a screen reader.
void announceCheckChanges(QAction* action);

}  // namespace vantrel
