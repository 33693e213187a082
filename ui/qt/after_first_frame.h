#pragma once

// Start-up work that the first look at the window need not wait for.

#include <functional>

class QWidget;

namespace vantrel {

// Runs step once, from the event loop, just after the top-level window has
// painted its first frame. Nothing when the window goes first.
void runAfterFirstFrame(QWidget& window, std::function<void()> step);

}  // namespace vantrel
