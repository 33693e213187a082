#include "ui/app/shutdown.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vantrel {
namespace {

std::vector<ExitStep>& exitSteps() {
  static std::vector<ExitStep> steps;
  return steps;
}

void runExitStepsAtExit() {
  runExitSteps();
}

}  // namespace

void resetFloatingPoint() {
  // The default environment is round to nearest with every exception masked
  // (and, on x87, 64-bit intermediate precision).
  std::fesetenv(FE_DFL_ENV);
  std::fesetround(FE_TONEAREST);
}

void registerExitStep(ExitStep step) {
  auto& steps = exitSteps();
  if (steps.empty()) {
    // The C library's clean-up runs the list once more; it finds it empty
    // after any other run, and runs it on a path that missed it.
    static const bool hooked = (std::atexit(runExitStepsAtExit), true);
    (void)hooked;
  }
  if (std::find(steps.begin(), steps.end(), step) == steps.end())
    steps.push_back(step);
}

void runExitSteps() {
  // Taken out first, so a step that ends the program, or a second run from
  // inside a step, finds the list empty.
  std::vector<ExitStep> steps;
  steps.swap(exitSteps());
  for (ExitStep step : steps)
    step();
}

void discardExitSteps() {
  exitSteps().clear();
}

void endProgram(int code) {
  runExitSteps();
  std::fflush(nullptr);
  // _Exit, not exit: the windows and their toolkit are left to the system,
  // as on a process that terminates at once.
  std::_Exit(code);
}

}  // namespace vantrel
