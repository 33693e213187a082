#pragma once

// A PulseAudio server of a test's own, with one null sink, which the test can
// pause, take away and bring back at the same address while the engine or
// the program uses it. The shared test server of with-test-env.sh stays
// untouched for the tests running beside it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace vantrel::espeak::testing {

// The server running now, if any, so a watchdog that ends a hung test can
// take it down with it rather than leave it running (or paused) for good.
inline std::atomic<pid_t> gPrivateServer{-1};

class PrivateServer {
 public:
  static constexpr const char* kSink = "vantrel_private";

  PrivateServer()
      : dir_(std::filesystem::temp_directory_path() /
             ("vantrel-server-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_ / "runtime");
    std::filesystem::permissions(dir_ / "runtime", std::filesystem::perms::owner_all);
    socket_ = (dir_ / "native").string();
    start();
  }
  ~PrivateServer() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  bool running() const { return pid_ > 0 && std::filesystem::exists(socket_); }
  std::string address() const { return "unix:" + socket_; }

  // A paused server still takes connections but answers nothing until it
  // is resumed.
  void pause() { signal(SIGSTOP); }
  void resume() { signal(SIGCONT); }

  // Gone at once, as when a sound server crashes: its clients see the
  // connection drop.
  void stop() {
    if (pid_ > 0) {
      gPrivateServer = -1;
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
  }

  // A new server at the same address, as a desktop restarts its own.
  void start() {
    stop();
    const std::string runtime = "XDG_RUNTIME_DIR=" + (dir_ / "runtime").string();
    const std::string home = "HOME=" + dir_.string();
    const std::string sink = std::string("--load=module-null-sink sink_name=") + kSink;
    const std::string native =
        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_;
    const char* argv[] = {"pulseaudio",
                          "-n",
                          "--daemonize=no",
                          "--exit-idle-time=-1",
                          "--use-pid-file=no",
                          "--log-target=stderr",
                          sink.c_str(),
                          native.c_str(),
                          nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view v(*e);
      if (!v.starts_with("XDG_RUNTIME_DIR=") && !v.starts_with("HOME="))
        env.emplace_back(v);
    }
    env.push_back(runtime);
    env.push_back(home);
    std::vector<char*> envp;
    for (std::string& e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), envp.data()) != 0)
      pid_ = -1;
    gPrivateServer = pid_;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 200 && pid_ > 0 && !std::filesystem::exists(socket_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }

 private:
  void signal(int sig) {
    if (pid_ > 0)
      kill(pid_, sig);
  }

  std::filesystem::path dir_;
  std::string socket_;
  pid_t pid_ = -1;
};

}  // namespace vantrel::espeak::testing
