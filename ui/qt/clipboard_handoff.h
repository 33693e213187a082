#pragma once

// 退出 ends the process at once, so the toolkit never gets the chance to
// hand the text this program holds on the clipboard to a clipboard manager,
// and other programs would lose the text copied last. This does that handing
// over first, as the freedesktop clipboard manager protocol describes: a
// SAVE_TARGETS request to the owner of the CLIPBOARD_MANAGER selection, whose
// requests for the text are then served until it says it has saved it.

#include <chrono>

namespace vantrel {

enum class ClipboardHandoff {
  NotOwned,   // the clipboard holds another program's data, or none
  NoManager,  // no clipboard manager runs: the text goes with the program
  Saved,      // the manager holds the text now
  Refused,    // the manager answered that it saved nothing
  TimedOut,   // the manager fell silent for longer than patience
  NoDisplay,  // not on X11, or the display could not be reached
};

// With no manager running this returns after two round trips to the X
// server; with one, once it has answered, or has been silent for patience.
ClipboardHandoff handClipboardToManager(
    std::chrono::milliseconds patience = std::chrono::milliseconds(2000));

}  // namespace vantrel
