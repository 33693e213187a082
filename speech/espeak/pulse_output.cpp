/*
 * Plays one mono 16-bit stream through libpulse's threaded main loop. beginConnect() creates the
 * loop and context and starts the loop; finishConnect() waits under the loop lock for the context
 * and then the stream to be ready. write() and startPlaying() then feed and start it. The state
 * callbacks run on libpulse's thread, set broken_ and wake waiters. interrupt() may come from any
 * thread, and loopLife_ keeps it from meeting a loop that is half made or half freed.
 * serverTakesConnections() is separate: a short probe on a private, non-threaded loop.
 */
#include "speech/espeak/pulse_output.h"

#include <pulse/pulseaudio.h>

namespace vantrel::espeak {
namespace {

// The latency asked of the server. Small, so the first sample of a phrase is
// heard soon after it is written.
constexpr pa_usec_t kTargetLatencyUs = 20'000;

// Holds the threaded main loop's lock for a scope; the context and stream are touched only under
// it, because the loop's own thread uses them too.
class LoopLock {
 public:
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

}  // namespace

PulseOutput::~PulseOutput() {
  disconnect();
}

// Runs on the loop's thread with its lock held; the signal wakes a waiter in finishConnect() so it
// checks the state again.
void PulseOutput::onContextState(pa_context* context, void* self) {
  auto* out = static_cast<PulseOutput*>(self);
  const pa_context_state_t state = pa_context_get_state(context);
  if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
    out->broken_ = true;
  pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::onStreamState(pa_stream* stream, void* self) {
  auto* out = static_cast<PulseOutput*>(self);
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
    out->broken_ = true;
  pa_threaded_mainloop_signal(out->loop_, 0);
}

bool PulseOutput::beginConnect(const std::string& server, int sampleRate) {
  sampleRate_ = sampleRate;
  {
    // interrupt() sets its flag before taking loopLife_, so either this check sees the flag or
    // interrupt() finds the loop made here and signals it.
    std::lock_guard life(loopLife_);
    if (interrupted_)
      return false;
    loop_ = pa_threaded_mainloop_new();
  }
  if (loop_ == nullptr)
    return false;
  // The loop has not started yet, so the context and its callback are set up without the loop
  // lock.
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Vantrel");
  if (context_ == nullptr) {
    disconnect();
    return false;
  }
  pa_context_set_state_callback(context_, &PulseOutput::onContextState, this);
  // No autospawn: without a sound server the engine stays empty rather than
  // starting a server of its own.
  if (pa_context_connect(context_, server.empty() ? nullptr : server.c_str(),
                         PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(loop_) < 0) {
    disconnect();
    return false;
  }
  return true;
}

bool PulseOutput::finishConnect(std::chrono::milliseconds timeout) {
  if (loop_ == nullptr)
    return false;
  bool ok = false;
  {
    LoopLock lock(loop_);
    // A timer on the loop bounds the wait when a server accepts the
    // connection but never answers.
    struct Deadline {
      pa_threaded_mainloop* loop;
      bool passed = false;
    } deadline{loop_};
    // The time is in microseconds: a timeout of 3000 ms puts the deadline 3,000,000 µs from now.
    pa_time_event* timer = pa_context_rttime_new(
        context_, pa_rtclock_now() + static_cast<pa_usec_t>(timeout.count()) * 1000,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
          auto* d = static_cast<Deadline*>(data);
          d->passed = true;
          pa_threaded_mainloop_signal(d->loop, 0);
        },
        &deadline);
    auto waitFor = [&](auto done) {
      // pa_threaded_mainloop_wait releases the lock while it sleeps. The wait ends on success,
      // failure, interrupt or deadline, and only success returns true.
      while (!done() && !broken_ && !interrupted_ && !deadline.passed)
        pa_threaded_mainloop_wait(loop_);
      return done();
    };
    auto contextReady = [&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; };
    if (waitFor(contextReady)) {
      const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<uint32_t>(sampleRate_), 1};
      stream_ = pa_stream_new(context_, "Vantrel prompts", &format, nullptr);
      if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, &PulseOutput::onStreamState, this);
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        // The target length is 20 ms of audio: at 22050 Hz, 441 frames of 2 bytes, or 882 bytes.
        // The other fields, at -1, are left to the server.
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &format));
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) == 0) {
          ok = waitFor([&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; });
        }
      }
    }
    if (timer != nullptr)
      pa_threaded_mainloop_get_api(loop_)->time_free(timer);
  }
  // Any failure frees the loop, so loop_ is null and later write() and startPlaying() calls return
  // at once.
  if (!ok)
    disconnect();
  return ok;
}

// Callers hold the loop lock, so the stream's state cannot change mid-check.
bool PulseOutput::ready() const {
  return !broken_ && !interrupted_ && stream_ != nullptr &&
         pa_stream_get_state(stream_) == PA_STREAM_READY;
}

bool PulseOutput::write(std::span<const int16_t> samples) {
  if (loop_ == nullptr)
    return false;
  LoopLock lock(loop_);
  if (!ready())
    return false;
  return samples.empty() || pa_stream_write(stream_, samples.data(), samples.size_bytes(), nullptr,
                                            0, PA_SEEK_RELATIVE) == 0;
}

void PulseOutput::startPlaying() {
  if (loop_ == nullptr)
    return;
  LoopLock lock(loop_);
  if (!ready())
    return;
  // The trigger's result is not awaited; the operation is released at once.
  if (pa_operation* op = pa_stream_trigger(stream_, nullptr, nullptr); op != nullptr)
    pa_operation_unref(op);
}

bool PulseOutput::reconnect(const std::string& server, std::chrono::milliseconds timeout) {
  disconnect();
  // Cleared first, or waitFor() in finishConnect() would stop at once on the old connection's
  // broken flag.
  broken_ = false;
  if (beginConnect(server, sampleRate_) && finishConnect(timeout))
    return true;
  broken_ = true;
  return false;
}

// The probe accepts at AUTHORIZING or SETTING_NAME, before READY: the server has taken the
// connection even if it is slow to answer.
bool PulseOutput::serverTakesConnections(const std::string& server,
                                         std::chrono::microseconds wait) {
  // A main loop run on this thread, for this one question: no thread of
  // libpulse's own to start and stop.
  pa_mainloop* loop = pa_mainloop_new();
  if (loop == nullptr)
    return false;
  bool taken = false;
  if (pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Vantrel");
      context != nullptr) {
    if (pa_context_connect(context, server.empty() ? nullptr : server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0) {
      const auto deadline = std::chrono::steady_clock::now() + wait;
      for (;;) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_AUTHORIZING || state == PA_CONTEXT_SETTING_NAME ||
            state == PA_CONTEXT_READY) {
          taken = true;
          break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        // Stops on a failed or terminated context, on a passed deadline, or on a loop error. Each
        // poll waits at most the time left, in microseconds.
        if (!PA_CONTEXT_IS_GOOD(state) || left.count() <= 0 ||
            pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
          break;
      }
      pa_context_disconnect(context);
    }
    pa_context_unref(context);
  }
  pa_mainloop_free(loop);
  return taken;
}

void PulseOutput::interrupt() {
  // Set before any lock, so a thread that holds loopLife_ or the loop lock still sees it.
  interrupted_ = true;
  // Set before the loop's lock is taken, so a waiter either sees it before
  // it waits or is woken by this signal.
  std::lock_guard life(loopLife_);
  if (loop_ != nullptr) {
    // A finishConnect() waiter holds this lock except while it waits, so the signal either comes
    // during its wait or before its next check of interrupted_.
    LoopLock lock(loop_);
    pa_threaded_mainloop_signal(loop_, 0);
  }
}

void PulseOutput::disconnect() {
  std::lock_guard life(loopLife_);
  if (loop_ == nullptr)
    return;
  {
    LoopLock lock(loop_);
    if (stream_ != nullptr) {
      // Callbacks are cleared before the disconnect so that its state changes no longer reach this
      // object.
      pa_stream_set_state_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    if (context_ != nullptr) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }
  // Stopping joins the loop's thread, which libpulse requires be done without the loop lock held;
  // so it comes after that block ends.
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
  loop_ = nullptr;
}

}  // namespace vantrel::espeak
