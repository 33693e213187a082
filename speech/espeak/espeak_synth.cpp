#include "speech/espeak/espeak_synth.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>

#include "speech/espeak/quiet_call.h"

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

// espeak-ng prints to stderr on its own when it reads its voice files: a
// voice file it cannot make sense of, a dictionary missing, or "Full
// dictionary is not installed for 'be'" for a language whose dictionary is
// only partly installed, which the user cannot act on. So the voice list and
// every voice load run through callWithoutStderr(). Nothing else prints with
// the data installed: start-up reports through its result, and synthesis
// loads no voice file (a switch into another language mid-phrase loads that
// language's dictionary, which prints only when the dictionary is missing).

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

  // espeak-ng's own API: a missing data directory comes back as a status,
  // where espeak_Initialize would print it. Synchronous mode: no audio
  // device of espeak-ng's own.
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  espeak_ng_ClearErrorContext(&context);
  if (status != ENS_OK ||
      espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kChunkMs, nullptr) != ENS_OK)
    return nullptr;
  const int rate = espeak_ng_GetSampleRate();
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
    callWithoutStderr([this] {
      if (const espeak_VOICE** list = espeak_ListVoices(nullptr); list != nullptr) {
        for (; *list != nullptr; ++list) {
          const espeak_VOICE* v = *list;
          voices_.push_back(
              {v->name != nullptr ? v->name : "", v->identifier != nullptr ? v->identifier : ""});
        }
      }
    });
    putMandarinPinyinFirst(voices_);
  });
  return voices_;
}

bool Synthesizer::loadVoiceLocked(const std::string& identifier) {
  if (loadedValid_ && loaded_ == identifier)
    return true;
  // Identifiers are unique file names, so espeak-ng's loose name matching
  // cannot land on another voice; "en" is its built-in default.
  const char* name = identifier.empty() ? "en" : identifier.c_str();
  callWithoutStderr([&] { loadedValid_ = espeak_SetVoiceByName(name) == EE_OK; });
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
