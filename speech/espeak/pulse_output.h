#pragma once

// One playback stream on the desktop's sound server (PulseAudio, or
// PipeWire's pulse server), through libpulse's asynchronous API. Writes never
// wait inside libpulse, and interrupt() cuts a connection attempt short, so
// closing never waits for audio to play nor for a server that is slow to
// answer.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace vantrel::espeak {

class PulseOutput {
 public:
  PulseOutput() = default;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;
  ~PulseOutput();

  // Starts connecting to the server (empty: libpulse's default, which honours
  // PULSE_SERVER) without waiting, so the caller can work meanwhile. False
  // when even that fails, or after interrupt().
  bool beginConnect(const std::string& server, int sampleRate);
  // Waits until a mono 16-bit playback stream is ready on the default sink.
  // False on failure, after timeout or on interrupt(), with the connection
  // already dropped.
  bool finishConnect(std::chrono::milliseconds timeout);

  // Hands all samples to the server at once, however much that is: the
  // server holds the rest of a phrase while it plays, so a busy machine can
  // delay a phrase but never opens a hole in one. False when the stream is
  // broken or interrupted.
  bool write(std::span<const int16_t> samples);
  // Starts playing what is buffered, even when it is less than the server
  // waits for before it starts a stream.
  void startPlaying();

  // After broken(): drops what is left of the old connection and connects
  // again as beginConnect() and finishConnect() do, to the same server at the
  // same sample rate. False, and broken() again, when that fails.
  bool reconnect(const std::string& server, std::chrono::milliseconds timeout);

  // Whether a sound server takes a connection at all (empty: libpulse's
  // default), waiting at most `wait` on the calling thread. A server that is
  // gone refuses at once; one that is there accepts at once, even before it
  // has answered, so a busy server is not mistaken for a missing one.
  static bool serverTakesConnections(const std::string& server, std::chrono::microseconds wait);

  // Refuses all further writes and ends a wait in finishConnect() at once.
  // Thread-safe, at any time from construction on.
  void interrupt();
  // The server went away or the stream failed. Thread-safe.
  bool broken() const { return broken_; }
  // Broken, or interrupted: nothing more will be played.
  bool stopped() const { return broken_ || interrupted_; }

 private:
  void disconnect();
  bool ready() const;
  static void onContextState(pa_context* context, void* self);
  static void onStreamState(pa_stream* stream, void* self);

  // Held while the main loop is made or freed, so interrupt() from another
  // thread finds it either whole or absent.
  std::mutex loopLife_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  int sampleRate_ = 0;
  std::atomic<bool> broken_{false};
  std::atomic<bool> interrupted_{false};
};

}  // namespace vantrel::espeak
