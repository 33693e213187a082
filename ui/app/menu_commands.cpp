/*
 * Maps a layout::MenuAction to its handler, reaching every handler through the references and the
 * callback held in MenuCommands. None does nothing.
 */
#include "ui/app/menu_commands.h"

#include "core/phrases.h"

namespace vantrel {

void runMenuAction(layout::MenuAction action, const MenuCommands& commands) {
  switch (action) {
    case layout::MenuAction::TogglePrompts:
      togglePrompts(commands.promptMenu);
      break;
    case layout::MenuAction::Exit:
      commands.exitProgram();
      break;
    case layout::MenuAction::Copy:
      commands.calculator.copyEntry(commands.clipboard);
      break;
    case layout::MenuAction::Paste:
      commands.calculator.pasteEntry(commands.clipboard);
      break;
    case layout::MenuAction::About:
      showAbout(commands.loop);
      break;
    case layout::MenuAction::None:
      break;
  }
}

// Shows the about phrases in an information box through the loop, so a test's fake loop records it
// like any other box.
void showAbout(EventLoop& loop) {
  // The button that closed the box is not looked at.
  (void)loop.showMessageBox(Text(phrases::kAboutText), kInformationBox, Text(phrases::kAboutTitle));
}

}  // namespace vantrel
