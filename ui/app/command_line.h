#pragma once

// The command line a terminal user may give: --help and --version, each
// alone, answered without a display; nothing at all starts the calculator.
// No toolkit header may be included here, so the answer comes before any
// toolkit or display is touched.

#include <cstdio>
#include <optional>

namespace vantrel {

// Exit codes of a command line that does not start the calculator.
inline constexpr int kCommandLineAnswered = 0;
inline constexpr int kCommandLineMisused = 2;
inline constexpr int kCommandLineWriteFailed = 1;

// What the program does with its arguments (argv[1] onwards): nullopt when
// it goes on to start the calculator, otherwise the exit code after the help
// or version has been written to out, or the usage to err.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);

}  // namespace vantrel
