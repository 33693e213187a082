#pragma once

// The SpeechEngine on Linux: espeak-ng makes the audio in this process and a
// worker thread of the engine's own plays it through the desktop's sound
// server. speak() only queues the phrase; the queue has no bound and is
// played in order. close() and reopen() stop the phrase playing and drop the
// ones still queued, without waiting for audio or for the server.
//
// open() starts the synthesiser once per process (about a millisecond) and
// the worker, which then lists the voices, connects to the server and loads
// the default voice, so the program's start-up does not wait for them. Every operation that depends
// on how that ends waits for it first (it is over long before a user can click anything); close()
// cuts a connection attempt short.
//
// When the server goes away after the engine has opened (desktops restart
// theirs), each later phrase asks, within a few milliseconds, whether a
// server takes connections again: if one does the phrase is taken and the
// worker connects to it before playing, otherwise speak() refuses the
// phrase. A server that stays away costs one such question per phrase.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/speech_engine.h"

namespace vantrel::espeak {

class PulseOutput;
class Synthesizer;

struct EngineOptions {
  // Sound server address; empty is the desktop's own (PULSE_SERVER and the
  // like are honoured).
  std::string server;
  // How long open() waits for a server that accepts but does not answer.
  std::chrono::milliseconds connectTimeout{3000};
};

class EspeakSpeechEngine final : public SpeechEngine {
 public:
  explicit EspeakSpeechEngine(EngineOptions options = {});
  ~EspeakSpeechEngine() override;
  EspeakSpeechEngine(const EspeakSpeechEngine&) = delete;
  EspeakSpeechEngine& operator=(const EspeakSpeechEngine&) = delete;

  void open() override;
  void close() override;
  bool isOpen() const override { return waitUntilStarted(); }
  bool speak(const Text& phrase) override;
  std::vector<Text> listVoices() override;
  bool selectVoice(const Text& name) override;
  void setReadingRadix(Radix radix) override { readingRadix_ = radix; }

  // The name of the voice that speaks now; empty when the engine is empty or
  // espeak-ng's own default voice speaks.
  Text currentVoiceName() const;
  // The phonemes the current voice makes of a GBK phrase as speak() would
  // say it, in espeak-ng's notation; empty when the engine is empty.
  std::string phonemes(const Text& phrase) const;

 private:
  struct Queued {
    std::string utf8;
    std::string voice;  // identifier of the voice chosen when it was queued
  };

  // How far the engine is: empty; the worker starting up; open; or the
  // worker gave up starting (the engine counts as empty, but the worker
  // still has to be joined).
  enum class Phase { empty, starting, open, failed };

  // Waits while the worker starts up; true when the engine is open.
  bool waitUntilStarted() const;
  void run();
  // The worker's start-up: voice list, server connection, default voice.
  // False when any fails or close() came first.
  bool start();
  bool stopRequested();
  void play(const Queued& phrase);
  // Waits until what was handed to the server has all but kAhead left to
  // play; false when the engine closes meanwhile.
  bool waitForTurn();
  std::string currentVoiceId() const;
  // The UTF-8 text the current voice is given for a GBK phrase: a Chinese
  // voice gets numbers and letters in words (speech/reading), others the
  // phrase as it is.
  std::string spokenText(const Text& phrase) const;

  EngineOptions options_;
  // Set by open() before the worker starts, cleared by close() after it ends.
  Synthesizer* synth_ = nullptr;
  // Written by the worker while starting, by the event thread otherwise;
  // the event thread reads them only once the phase has left starting,
  // which it learns under queueLock_.
  std::vector<Text> names_;  // GBK, in the synthesiser's voice order
  std::optional<size_t> current_;
  // The event thread's own.
  Radix readingRadix_ = Radix::Decimal;
  // Set while the engine is not empty, before the worker starts, so close()
  // can interrupt it at any point.
  std::unique_ptr<PulseOutput> output_;

  mutable std::mutex queueLock_;
  // Phrases queued, stopping_ set, or the start-up over.
  mutable std::condition_variable queueReady_;
  std::deque<Queued> queue_;
  Phase phase_ = Phase::empty;  // guarded by queueLock_
  bool stopping_ = false;       // guarded by queueLock_
  std::thread worker_;
  // The worker's own: when the audio handed to the server so far will have
  // played, by the steady clock.
  std::chrono::steady_clock::time_point playedBy_;
};

}  // namespace vantrel::espeak
