#pragma once

// A Speech Dispatcher of a test's own: its own configuration, socket and
// logs in a temporary folder, speaking with the espeak-ng module to the
// test sound server's default sink, where a SinkRecorder hears it. Never
// the user's server, and never started on demand: the test says when it
// runs, stops and comes back at the same address.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

namespace vantrel::speechd::testing {

class PrivateSpeechd {
 public:
  // rate: the DefaultRate of the server's configuration (-100 to 100);
  // none leaves the server's own. synthesiser: false gives a server with
  // no synthesiser, only the stand-in module that says it is not set up.
  explicit PrivateSpeechd(std::optional<int> rate = std::nullopt, bool synthesiser = true)
      : dir_(std::filesystem::temp_directory_path() /
             ("vantrel-speechd-" + std::to_string(getpid()) + "-" + std::to_string(serial()))) {
    std::filesystem::create_directories(dir_ / "config");
    std::filesystem::create_directories(dir_ / "log");
    std::filesystem::create_symlink("/etc/speech-dispatcher/modules", dir_ / "config" / "modules");
    std::ofstream conf(dir_ / "config" / "speechd.conf");
    conf << "LogLevel 3\n"
         << "AudioOutputMethod \"pulse\"\n";
    if (synthesiser)
      conf << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
           << "DefaultModule espeak-ng\n";
    else
      conf << "AddModule \"dummy\" \"sd_dummy\" \"dummy.conf\"\n";
    if (rate)
      conf << "DefaultRate " << *rate << "\n";
    conf.close();
    start();
  }
  ~PrivateSpeechd() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  PrivateSpeechd(const PrivateSpeechd&) = delete;
  PrivateSpeechd& operator=(const PrivateSpeechd&) = delete;

  bool running() const { return pid_ > 0 && std::filesystem::exists(socket()); }
  std::string socket() const { return (dir_ / "speechd.sock").string(); }
  std::string address() const { return "unix_socket:" + socket(); }
  std::filesystem::path logFile() const { return dir_ / "log" / "speech-dispatcher.log"; }

  // Ends the server as a desktop session's end or a crash would: its
  // clients' connections drop.
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    std::error_code ignored;
    std::filesystem::remove(socket(), ignored);
  }

  // A new server at the same address.
  void start() {
    stop();
    const std::string config = (dir_ / "config").string();
    const std::string log = (dir_ / "log").string();
    const std::string pid = (dir_ / "speechd.pid").string();
    const std::string sock = socket();
    const char* argv[] = {"speech-dispatcher",
                          "--run-single",
                          "--timeout=0",
                          "--communication-method=unix_socket",
                          "--socket-path",
                          sock.c_str(),
                          "--config-dir",
                          config.c_str(),
                          "--log-dir",
                          log.c_str(),
                          "--pid-file",
                          pid.c_str(),
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The socket appears once the server takes connections; its modules are
    // loaded by then.
    for (int i = 0; i < 400 && pid_ > 0 && !std::filesystem::exists(sock); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }

 private:
  static int serial() {
    static int next = 0;
    return next++;
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

// One server for all the cases of a test program that need no server of
// their own, stopped when the program ends.
inline PrivateSpeechd& sharedServer() {
  static PrivateSpeechd running;
  return running;
}

}  // namespace vantrel::speechd::testing
