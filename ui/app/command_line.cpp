#include "ui/app/command_line.h"

#include <string_view>

#ifndef VANTREL_VERSION
#error "VANTREL_VERSION must name the program's version"
#endif

namespace vantrel {
namespace {

constexpr std::string_view kUsage =
    "Usage: vantrel [--help | --version]\n"
    "A calculator for binary, octal, decimal and hexadecimal numbers whose keys,\n"
    "results and radix changes can be spoken aloud in Chinese. Without an option\n"
    "it opens the calculator window.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual page tells more: man vantrel\n";

constexpr std::string_view kVersion = "vantrel " VANTREL_VERSION "\n";

// Writes text and flushes it, so that a full disk or a closed pipe is seen
// here and not lost in the C library's clean-up after the exit code is set.
bool writeAll(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

int answer(std::FILE* out, std::FILE* err, std::string_view text) {
  if (writeAll(out, text))
    return kCommandLineAnswered;
  writeAll(err, "vantrel: cannot write to standard output\n");
  return kCommandLineWriteFailed;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
  if (argc <= 1)
    return std::nullopt;
  if (argc == 2) {
    const std::string_view option = argv[1];
    if (option == "--help")
      return answer(out, err, kUsage);
    if (option == "--version")
      return answer(out, err, kVersion);
  }
  // Anything else, a second option included, is a mistake the user should
  // see rather than a window that silently ignores it. The first argument
  // that cannot stand where it is is named.
  const std::string_view first = argv[1];
  const bool firstIsOption = first == "--help" || first == "--version";
  writeAll(err, "vantrel: unexpected argument '");
  writeAll(err, argv[firstIsOption ? 2 : 1]);
  writeAll(err, "'\n");
  writeAll(err, kUsage);
  return kCommandLineMisused;
}

}  // namespace vantrel
