#pragma once

// Records what the test sound server's sink plays, through parec on its
// monitor source, with the time each piece arrived. Shared by the audio
// tests and the latency benchmark.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantrel::espeak::testing {

using Clock = std::chrono::steady_clock;

// The sink with-test-env.sh sets up.
inline std::string testSink() {
  const char* sink = std::getenv("VANTREL_TEST_SINK");
  return sink != nullptr && *sink != '\0' ? sink : "vantrel_sink";
}

// A stretch of sound, in samples of the recording.
struct Sound {
  size_t begin;
  size_t end;
};

// The stretches louder than threshold, where quiet gaps shorter than minGap
// samples count as part of the sound around them.
inline std::vector<Sound> findSounds(const std::vector<int16_t>& samples, int threshold,
                                     size_t minGap) {
  std::vector<Sound> out;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= threshold)
      continue;
    if (!out.empty() && i - out.back().end < minGap)
      out.back().end = i + 1;
    else
      out.push_back({i, i + 1});
  }
  return out;
}

class SinkRecorder {
 public:
  static constexpr int kRate = 22050;

  SinkRecorder() = default;
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;
  ~SinkRecorder() { stop(); }

  // Starts recording mono 16-bit audio at kRate, from the given server's sink
  // (empty: the test server). False when parec cannot run.
  bool start(const std::string& sink = testSink(), const std::string& server = {}) {
    int fds[2];
    if (pipe(fds) != 0)
      return false;
    const std::string device = "--device=" + sink + ".monitor";
    const std::string serverArg = "--server=" + server;
    const char* argv[] = {"parec",
                          device.c_str(),
                          "--latency-msec=20",
                          "--raw",
                          "--format=s16le",
                          "--rate=22050",
                          "--channels=1",
                          server.empty() ? nullptr : serverArg.c_str(),
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    const int rc =
        posix_spawnp(&pid_, "parec", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = -1;
      return false;
    }
    reader_ = std::thread([this, fd = fds[0]] { readFrom(fd); });
    return true;
  }

  // An idle sink starts late; sound is measured once the recorder hears the
  // sink running.
  bool waitUntilRunning(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      if (size() > kRate / 10)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  size_t size() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
  }
  std::vector<int16_t> samples(size_t from = 0) const {
    std::lock_guard lock(mutex_);
    from = std::min(from, samples_.size());
    return {samples_.begin() + static_cast<ptrdiff_t>(from), samples_.end()};
  }

  // Waits, from sample `from` on, until something louder than threshold was
  // heard and then quiet went on for `quiet`. False on timeout.
  bool waitForSoundThenQuiet(size_t from, int threshold, std::chrono::milliseconds quiet,
                             std::chrono::milliseconds timeout) {
    const size_t quietSamples = static_cast<size_t>(quiet.count()) * kRate / 1000;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        for (size_t i = samples_.size(); i > from; --i) {
          if (std::abs(samples_[i - 1]) <= threshold)
            continue;
          if (samples_.size() - i >= quietSamples)
            return true;
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // When the recorder received the first sample louder than threshold at or
  // after `from`. The null sink mixes a stream's audio as soon as it arrives
  // and hands it to its monitor at once, so this is the time the sound
  // reached the sink, plus the recorder's own delivery (parec hands over
  // pieces of up to 20 ms).
  std::optional<Clock::time_point> firstSound(size_t from, int threshold) const {
    std::lock_guard lock(mutex_);
    for (size_t i = from; i < samples_.size(); ++i) {
      if (std::abs(samples_[i]) > threshold)
        return arrivalOf(i);
    }
    return std::nullopt;
  }

  // Likewise for the last sample louder than threshold at or after `from`:
  // when what was heard ended.
  std::optional<Clock::time_point> lastSound(size_t from, int threshold) const {
    std::lock_guard lock(mutex_);
    for (size_t i = samples_.size(); i > from; --i) {
      if (std::abs(samples_[i - 1]) > threshold)
        return arrivalOf(i - 1);
    }
    return std::nullopt;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (reader_.joinable())
      reader_.join();
  }

 private:
  struct Arrival {
    size_t end;  // one past the last sample of the piece
    Clock::time_point at;
  };

  // When the piece holding sample i arrived; the caller holds mutex_.
  std::optional<Clock::time_point> arrivalOf(size_t i) const {
    const auto piece =
        std::upper_bound(arrivals_.begin(), arrivals_.end(), i,
                         [](size_t index, const Arrival& a) { return index < a.end; });
    if (piece == arrivals_.end())
      return std::nullopt;
    return piece->at;
  }

  void readFrom(int fd) {
    std::vector<char> buffer(4096);
    std::string carry;
    for (;;) {
      const ssize_t n = read(fd, buffer.data(), buffer.size());
      if (n <= 0)
        break;
      const auto now = Clock::now();
      carry.append(buffer.data(), static_cast<size_t>(n));
      const size_t whole = carry.size() / 2;
      std::lock_guard lock(mutex_);
      for (size_t i = 0; i < whole; ++i) {
        const auto lo = static_cast<uint8_t>(carry[2 * i]);
        const auto hi = static_cast<uint8_t>(carry[2 * i + 1]);
        samples_.push_back(static_cast<int16_t>(lo | (hi << 8)));
      }
      carry.erase(0, whole * 2);
      arrivals_.push_back({samples_.size(), now});
    }
    close(fd);
  }

  pid_t pid_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::vector<int16_t> samples_;
  std::vector<Arrival> arrivals_;
};

// How long a sound of a recording lasts, in milliseconds.
inline double heardMs(const Sound& s) {
  return static_cast<double>(s.end - s.begin) * 1000.0 / SinkRecorder::kRate;
}

}  // namespace vantrel::espeak::testing
