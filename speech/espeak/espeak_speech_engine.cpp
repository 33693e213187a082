#include "speech/espeak/espeak_speech_engine.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "core/gbk.h"
#include "speech/espeak/chinese_voices.h"
#include "speech/espeak/espeak_synth.h"
#include "speech/espeak/phrase_trim.h"
#include "speech/espeak/pulse_output.h"
#include "speech/reading/phrase_reading.h"

namespace vantrel::espeak {
namespace {

// A phrase goes to the server while the one before still has this much to
// play, so the next phrase is in place before the one playing and its gap
// are over, and a worker held up for less than this on a busy machine never
// makes the gap longer. Beyond it nothing is handed over, so the server
// never holds more than a phrase and this.
constexpr auto kAhead = std::chrono::milliseconds(250);

// The longest speak() waits to learn whether a sound server is back after
// the one it spoke to went away. A local server accepts or refuses within
// microseconds; this bounds a remote one.
constexpr auto kServerQuestion = std::chrono::milliseconds(5);

}  // namespace

EspeakSpeechEngine::EspeakSpeechEngine(EngineOptions options) : options_(std::move(options)) {}

EspeakSpeechEngine::~EspeakSpeechEngine() {
  close();
}

void EspeakSpeechEngine::open() {
  if (waitUntilStarted())
    return;
  // An earlier attempt that failed has left its worker to be joined.
  close();
  // The synthesiser starts here, on the calling thread, in about a
  // millisecond and once per process: espeak-ng sets the process's
  // character-type locale as it starts, which must not change under the
  // toolkit's feet while the event thread goes on making windows.
  synth_ = Synthesizer::instance();
  if (synth_ == nullptr)
    return;
  output_ = std::make_unique<PulseOutput>();
  {
    std::lock_guard lock(queueLock_);
    queue_.clear();
    stopping_ = false;
    phase_ = Phase::starting;
  }
  playedBy_ = {};
  try {
    worker_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to start on: the engine stays empty, like any failed open.
    std::lock_guard lock(queueLock_);
    phase_ = Phase::empty;
    output_.reset();
    synth_ = nullptr;
  }
}

bool EspeakSpeechEngine::waitUntilStarted() const {
  std::unique_lock lock(queueLock_);
  queueReady_.wait(lock, [&] { return phase_ != Phase::starting; });
  return phase_ == Phase::open;
}

bool EspeakSpeechEngine::stopRequested() {
  std::lock_guard lock(queueLock_);
  return stopping_;
}

bool EspeakSpeechEngine::start() {
  if (stopRequested() || !output_->beginConnect(options_.server, synth_->sampleRate()))
    return false;
  // The voices are listed while the sound server answers.
  const std::vector<VoiceInfo>& voices = synth_->voices();
  if (!output_->finishConnect(options_.connectTimeout))
    return false;

  names_.clear();
  for (const VoiceInfo& v : voices)
    names_.push_back(utf8ToGbk(v.name));
  // The first voice the rule finds is taken whether or not it loads;
  // espeak-ng's own default speaks when it does not.
  current_.reset();
  if (const auto index = chooseDefaultVoiceIndex(names_);
      index && synth_->loadVoice(voices[*index].identifier))
    current_ = index;
  return true;
}

void EspeakSpeechEngine::close() {
  {
    std::lock_guard lock(queueLock_);
    if (phase_ == Phase::empty)
      return;
    stopping_ = true;
    queue_.clear();
  }
  queueReady_.notify_all();
  // Refuses further audio and cuts short a connection still being made, so
  // the worker is back at once; a synthesiser still starting up or listing
  // its voices takes its few milliseconds.
  output_->interrupt();
  worker_.join();
  // Only this thread is left to touch the engine.
  output_.reset();
  synth_ = nullptr;
  names_.clear();
  current_.reset();
  std::lock_guard lock(queueLock_);
  phase_ = Phase::empty;
}

bool EspeakSpeechEngine::speak(const Text& phrase) {
  if (!waitUntilStarted())
    return false;
  // The server went away. Desktops restart theirs, so each phrase asks once
  // whether one takes connections again: if so the worker connects to it
  // before it plays the phrase; if not the phrase is refused, so the user
  // hears of it, and nothing more is tried for it.
  if (output_->broken() && !PulseOutput::serverTakesConnections(options_.server, kServerQuestion))
    return false;
  {
    std::lock_guard lock(queueLock_);
    queue_.push_back({spokenText(phrase), currentVoiceId()});
  }
  queueReady_.notify_all();
  return true;
}

std::vector<Text> EspeakSpeechEngine::listVoices() {
  return waitUntilStarted() ? names_ : std::vector<Text>{};
}

bool EspeakSpeechEngine::selectVoice(const Text& name) {
  if (!waitUntilStarted())
    return false;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i].empty() || names_[i] != name)
      continue;
    // Loading it now tells whether the switch works; phrases queued before
    // keep the voice they were queued with.
    if (!synth_->loadVoice(synth_->voices()[i].identifier))
      return false;
    current_ = i;
    return true;
  }
  return false;
}

Text EspeakSpeechEngine::currentVoiceName() const {
  return waitUntilStarted() && current_ ? names_[*current_] : Text();
}

std::string EspeakSpeechEngine::phonemes(const Text& phrase) const {
  return waitUntilStarted() ? synth_->phonemes(currentVoiceId(), spokenText(phrase))
                            : std::string();
}

std::string EspeakSpeechEngine::currentVoiceId() const {
  return current_ ? synth_->voices()[*current_].identifier : std::string();
}

std::string EspeakSpeechEngine::spokenText(const Text& phrase) const {
  std::string utf8 = gbkToUtf8(phrase);
  const reading::LetterForm* letters = chineseLetterForm(currentVoiceId());
  return letters != nullptr ? reading::readPhrase(utf8, readingRadix_, *letters) : utf8;
}

void EspeakSpeechEngine::run() {
  const bool started = start();
  {
    std::lock_guard lock(queueLock_);
    phase_ = started ? Phase::open : Phase::failed;
  }
  queueReady_.notify_all();
  if (!started)
    return;
  for (;;) {
    Queued next;
    {
      std::unique_lock lock(queueLock_);
      queueReady_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_)
        return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    play(next);
  }
}

bool EspeakSpeechEngine::waitForTurn() {
  std::unique_lock lock(queueLock_);
  queueReady_.wait_until(lock, playedBy_ - kAhead, [&] { return stopping_; });
  return !stopping_;
}

void EspeakSpeechEngine::play(const Queued& phrase) {
  if (output_->broken()) {
    // One attempt for the phrase; when it fails the phrase is dropped.
    if (!output_->reconnect(options_.server, options_.connectTimeout))
      return;
    // The new stream has nothing to play yet.
    playedBy_ = {};
  }
  if (!waitForTurn())
    return;
  const int rate = synth_->sampleRate();
  size_t written = 0;
  PhraseTrim trim(rate, [&](std::span<const int16_t> samples) {
    if (!output_->write(samples))
      return false;
    if (written == 0) {
      // Plays the first piece even when it is shorter than what the server
      // waits for before it starts a stream.
      output_->startPlaying();
    }
    written += samples.size();
    return true;
  });
  // Each piece goes to the server as soon as espeak-ng makes it, whatever
  // the phrase's length: the first one is playing while the rest is still
  // being made, and a busy machine can delay a phrase but never open a hole
  // in one.
  const Synthesizer::AudioSink sink = [&](std::span<const int16_t> samples) {
    if (!trim.sounding()) {
      // Nothing still playing: this phrase starts with its first sound.
      playedBy_ = std::max(playedBy_, std::chrono::steady_clock::now());
    }
    return trim.add(samples) && !output_->stopped();
  };
  synth_->render(phrase.voice, phrase.utf8, sink);
  trim.finish();
  output_->startPlaying();
  playedBy_ += std::chrono::microseconds(static_cast<int64_t>(written) * 1'000'000 / rate);
}

}  // namespace vantrel::espeak
