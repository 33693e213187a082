#pragma once

// Builds a window's controls from its rows of the layout table, at their
// absolute positions, each named by its layout name (object name) so tests
// find it, and by what a listener should hear (accessible name).

#include <QWidget>
#include <string_view>
#include <vector>

#include "ui/layout/layout_table.h"

namespace vantrel {

struct BuiltControl {
  const layout::Control* row;
  QWidget* widget;
};

// Creates every control of window except its hidden holders and timers,
// which a Qt shell keeps elsewhere, as children of client.
std::vector<BuiltControl> buildControls(const layout::WindowLayout& window, QWidget* client);

// Gives a top-level window its caption, client size (fixed), title bar
// buttons and name. extraHeight is the menu bar's, above the client area.
void setUpWindow(const layout::WindowLayout& window, QWidget* topLevel, int extraHeight);

// Centres a top-level window on the primary screen by its outer size.
void centreOnScreen(const layout::WindowLayout& window, QWidget* topLevel);

}  // namespace vantrel
