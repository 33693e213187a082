#pragma once

// What the menu items of the main window run, the same in every shell: the
// shell only maps its menu event to the item's action. No toolkit here.

#include <functional>

#include "core/calculator.h"
#include "core/platform.h"
#include "speech/voice_selection.h"
#include "ui/layout/layout_table.h"

namespace vantrel {

struct MenuCommands {
  PromptMenu& promptMenu;
  Calculator& calculator;
  Clipboard& clipboard;
  EventLoop& loop;
  std::function<void()> exitProgram;  // endProgram(0); does not return
};

// "语音提示" togglePrompts, "退出" exitProgram, "复制" copyEntry, "粘贴"
// pasteEntry, "关于" showAbout. None of them speaks.
void runMenuAction(layout::MenuAction action, const MenuCommands& commands);

// The about box: information icon, one OK button, its own title.
void showAbout(EventLoop& loop);

}  // namespace vantrel
