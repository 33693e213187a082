#include "speech/espeak/espeak_speech_engine.h"

#include <cstdlib>

#include "core/gbk.h"
#include "speech/espeak/espeak_synth.h"
#include "speech/espeak/pulse_output.h"

namespace vantrel::espeak {
namespace {

// espeak-ng starts most phrases with about 40 ms of silence. Samples quieter
// than this before the first sound are dropped, keeping a few milliseconds
// in front of it so the sound's onset is not cut.
constexpr int kSilence = 64;
constexpr int kLeadInMs = 2;

}  // namespace

EspeakSpeechEngine::EspeakSpeechEngine(EngineOptions options) : options_(std::move(options)) {}

EspeakSpeechEngine::~EspeakSpeechEngine() {
  close();
}

void EspeakSpeechEngine::open() {
  if (open_)
    return;
  Synthesizer* const synth = Synthesizer::instance();
  if (synth == nullptr)
    return;
  auto output = std::make_unique<PulseOutput>();
  if (!output->beginConnect(options_.server, synth->sampleRate()))
    return;
  // The voices are listed while the sound server answers.
  const std::vector<VoiceInfo>& voices = synth->voices();
  if (!output->finishConnect(options_.connectTimeout))
    return;

  synth_ = synth;
  output_ = std::move(output);
  names_.clear();
  for (const VoiceInfo& v : voices)
    names_.push_back(utf8ToGbk(v.name));
  // The first voice the rule finds is taken whether or not it loads;
  // espeak-ng's own default speaks when it does not.
  current_.reset();
  if (const auto index = chooseDefaultVoiceIndex(names_);
      index && synth_->loadVoice(voices[*index].identifier))
    current_ = index;

  stopping_ = false;
  worker_ = std::thread([this] { run(); });
  open_ = true;
}

void EspeakSpeechEngine::close() {
  if (!open_)
    return;
  {
    std::lock_guard lock(queueLock_);
    stopping_ = true;
    queue_.clear();
  }
  queueReady_.notify_all();
  output_->interrupt();
  worker_.join();
  output_.reset();
  names_.clear();
  current_.reset();
  open_ = false;
}

bool EspeakSpeechEngine::speak(const Text& phrase) {
  // A server that went away refuses phrases, so the user hears of it.
  if (!open_ || output_->broken())
    return false;
  Queued item{gbkToUtf8(phrase), currentVoiceId()};
  {
    std::lock_guard lock(queueLock_);
    queue_.push_back(std::move(item));
  }
  queueReady_.notify_one();
  return true;
}

std::vector<Text> EspeakSpeechEngine::listVoices() {
  return open_ ? names_ : std::vector<Text>{};
}

bool EspeakSpeechEngine::selectVoice(const Text& name) {
  if (!open_)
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
  return open_ && current_ ? names_[*current_] : Text();
}

std::string EspeakSpeechEngine::phonemes(const Text& phrase) const {
  return open_ ? synth_->phonemes(currentVoiceId(), gbkToUtf8(phrase)) : std::string();
}

std::string EspeakSpeechEngine::currentVoiceId() const {
  return current_ ? synth_->voices()[*current_].identifier : std::string();
}

void EspeakSpeechEngine::run() {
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

void EspeakSpeechEngine::play(const Queued& phrase) {
  if (!output_->waitForRoom())
    return;
  const size_t leadIn = static_cast<size_t>(synth_->sampleRate() * kLeadInMs / 1000);
  bool sounding = false;
  bool started = false;
  // Each piece goes to the server as soon as espeak-ng makes it: the first
  // one is playing while the rest of the phrase is still being made.
  const Synthesizer::AudioSink sink = [&](std::span<const int16_t> samples) {
    if (!sounding) {
      size_t first = 0;
      while (first < samples.size() && std::abs(samples[first]) <= kSilence)
        ++first;
      if (first == samples.size())
        return !output_->stopped();
      sounding = true;
      samples = samples.subspan(first > leadIn ? first - leadIn : 0);
    }
    if (!output_->write(samples))
      return false;
    if (!started) {
      // Plays the first piece even when it is shorter than what the server
      // waits for before it starts a stream.
      output_->startPlaying();
      started = true;
    }
    return true;
  };
  synth_->render(phrase.voice, phrase.utf8, sink);
  output_->startPlaying();
}

}  // namespace vantrel::espeak
