#pragma once

// Start-up and shutdown steps that every desktop shell shares: the
// floating-point environment of the run, the list of exit steps, and
// endProgram. No toolkit header may be included here.

namespace vantrel {

using ExitStep = void (*)();

// Round to nearest, every floating-point exception masked: a division by
// zero then gives an infinity or a not-a-number instead of a trap.
void resetFloatingPoint();

// Appends step unless it is already held, so a step is held once.
void registerExitStep(ExitStep step);
// Runs each held step once, in the order of registration, and empties the
// list first, so a later run (or the C library's own clean-up, which runs it
// again) finds nothing to do.
void runExitSteps();
// A start-up failure: the steps are dropped without running.
void discardExitSteps();

// Runs the exit steps and ends the process at once with code; no handler of
// the program runs for the end of its windows. Does not return.
[[noreturn]] void endProgram(int code);

}  // namespace vantrel
