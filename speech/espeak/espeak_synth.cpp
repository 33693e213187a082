#include "speech/espeak/espeak_synth.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vantrel::espeak {
namespace {

// Where the synthesis callback delivers samples; set only while render()
// holds the lock, so the one global callback needs no state of its own.
const Synthesizer::AudioSink* gSink = nullptr;

int deliverAudio(short* samples, int count, espeak_EVENT*) {
  if (gSink == nullptr || samples == nullptr || count <= 0)
    return 0;
  // Returning 1 makes espeak_Synth stop and return.
  return (*gSink)(std::span<const int16_t>(samples, static_cast<size_t>(count))) ? 0 : 1;
}

// espeak-ng reports to the stderr stream on its own, for instance "Full
// dictionary is not installed" for half-supported languages, which the user
// cannot act on. While espeak-ng runs, its stderr stream is a null sink; only
// espeak-ng writes to it then (our lock), and the descriptor itself is left
// alone, so a crash report still reaches the terminal.
class QuietStderr {
 public:
  QuietStderr() {
    if (null() != nullptr)
      stderr = null();
  }
  ~QuietStderr() { stderr = saved_; }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  static FILE* null() {
    static FILE* const sink = std::fopen("/dev/null", "w");
    return sink;
  }
  FILE* saved_ = stderr;
};

// Audio comes back in pieces of this many milliseconds: small enough that the
// first piece reaches the sound server before the rest of a phrase is made.
constexpr int kChunkMs = 20;

}  // namespace

void putMandarinPinyinFirst(std::vector<VoiceInfo>& voices) {
  auto byId = [&](std::string_view id) {
    return std::find_if(voices.begin(), voices.end(),
                        [&](const VoiceInfo& v) { return v.identifier == id; });
  };
  const auto english = byId("sit/cmn");
  const auto pinyin = byId("sit/cmn-Latn-pinyin");
  if (english == voices.end() || pinyin == voices.end() || pinyin < english)
    return;
  std::rotate(english, pinyin, pinyin + 1);
}

Synthesizer* Synthesizer::instance() {
  static std::mutex startLock;
  static Synthesizer* started = nullptr;
  std::lock_guard lock(startLock);
  if (started != nullptr)
    return started;
  const QuietStderr quiet;

  // DONT_EXIT: a missing data directory must come back as an error, not end
  // the process. Synchronous mode: no audio device of espeak-ng's own.
  const int rate =
      espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kChunkMs, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0)
    return nullptr;
  espeak_SetSynthCallback(deliverAudio);

  // Kept for the life of the process, like espeak-ng's own state.
  auto* synth = new Synthesizer();
  synth->sampleRate_ = rate;
  started = synth;
  return started;
}

const std::vector<VoiceInfo>& Synthesizer::voices() {
  std::call_once(listed_, [this] {
    std::lock_guard lock(mutex_);
    const QuietStderr quiet;
    if (const espeak_VOICE** list = espeak_ListVoices(nullptr); list != nullptr) {
      for (; *list != nullptr; ++list) {
        const espeak_VOICE* v = *list;
        voices_.push_back(
            {v->name != nullptr ? v->name : "", v->identifier != nullptr ? v->identifier : ""});
      }
    }
    putMandarinPinyinFirst(voices_);
  });
  return voices_;
}

bool Synthesizer::loadVoiceLocked(const std::string& identifier) {
  if (loadedValid_ && loaded_ == identifier)
    return true;
  const QuietStderr quiet;
  // Identifiers are unique file names, so espeak-ng's loose name matching
  // cannot land on another voice; "en" is its built-in default.
  const char* name = identifier.empty() ? "en" : identifier.c_str();
  loadedValid_ = espeak_SetVoiceByName(name) == EE_OK;
  loaded_ = identifier;
  return loadedValid_;
}

bool Synthesizer::loadVoice(const std::string& identifier) {
  std::lock_guard lock(mutex_);
  return loadVoiceLocked(identifier);
}

bool Synthesizer::render(const std::string& voice, std::string_view utf8, const AudioSink& sink) {
  std::lock_guard lock(mutex_);
  if (!loadVoiceLocked(voice))
    return false;
  const std::string text(utf8);
  const QuietStderr quiet;
  gSink = &sink;
  const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                           espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
  gSink = nullptr;
  return result == EE_OK;
}

std::string Synthesizer::phonemes(const std::string& voice, std::string_view utf8) {
  std::lock_guard lock(mutex_);
  if (!loadVoiceLocked(voice))
    return {};
  const std::string text(utf8);
  const QuietStderr quiet;
  const void* cursor = text.c_str();
  std::string out;
  // One clause per call; the cursor becomes null after the last.
  while (cursor != nullptr) {
    const char* clause = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, 0);
    if (clause == nullptr)
      break;
    if (!out.empty())
      out += ' ';
    out += clause;
  }
  return out;
}

}  // namespace vantrel::espeak
