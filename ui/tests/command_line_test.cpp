// The program's command line as a terminal user meets it: the real binary is
// started without any display, so an answer that needed one (or a window
// that opened) would end in the display error and exit code 255 instead.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace vantrel {
namespace {

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program with args and no display in its environment; its
// standard output goes to stdoutPath, or to a file read back when empty.
Outcome runProgram(const std::vector<std::string>& args, const std::string& stdoutPath = "") {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vantrel-command-line-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string outPath = stdoutPath.empty() ? (dir / "out").string() : stdoutPath;
  const std::string errPath = (dir / "err").string();

  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string key = entry.substr(0, entry.find('='));
    if (key != "DISPLAY" && key != "WAYLAND_DISPLAY" && key != "QT_QPA_PLATFORM")
      environment.push_back(entry);
  }
  std::vector<std::string> argv = {VANTREL_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp, envp;
  for (auto& a : argv)
    argp.push_back(a.data());
  argp.push_back(nullptr);
  for (auto& e : environment)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = -1;
  Outcome outcome;
  if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutPath.empty())
    outcome.out = readFile(outPath);
  outcome.err = readFile(errPath);
  std::filesystem::remove_all(dir);
  return outcome;
}

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputWithoutADisplay) {
  const Outcome help = runProgram({"--help"});
  EXPECT_EQ(help.code, 0) << help.err;
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: vantrel [--help | --version]\n")) << help.out;
  for (const char* mention : {"calculator", "  --help ", "  --version ", "man vantrel"})
    EXPECT_NE(help.out.find(mention), std::string::npos) << mention;

  const Outcome version = runProgram({"--version"});
  EXPECT_EQ(version.code, 0) << version.err;
  EXPECT_EQ(version.out, "vantrel " VANTREL_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST(CommandLineTest, AnyOtherArgumentIsNamedWithTheUsageOnStandardErrorAndExitCode2) {
  const std::string usage = runProgram({"--help"}).out;
  ASSERT_FALSE(usage.empty());
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  // Short and unknown options, a bare word, an empty argument, Qt's own
  // options (which must not reach Qt), and a second argument after a good one.
  const std::vector<Case> cases = {
      {{"-h"}, "-h"},
      {{"--verbose"}, "--verbose"},
      {{"version"}, "version"},
      {{""}, ""},
      {{"-platform", "offscreen"}, "-platform"},
      {{"--help", "--version"}, "--version"},
      {{"--version", "extra"}, "extra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("argument " + c.named);
    const Outcome misuse = runProgram(c.args);
    EXPECT_EQ(misuse.code, 2);
    EXPECT_EQ(misuse.out, "");
    EXPECT_EQ(misuse.err, "vantrel: unexpected argument '" + c.named + "'\n" + usage);
  }
}

TEST(CommandLineTest, AnAnswerThatCannotBeWrittenIsAFailure) {
  const Outcome full = runProgram({"--version"}, "/dev/full");
  EXPECT_EQ(full.code, 1);
  EXPECT_EQ(full.err, "vantrel: cannot write to standard output\n");
}

}  // namespace
}  // namespace vantrel
