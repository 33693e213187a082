#pragma once

// What the audio tests agree on: when a recorded sample counts as sound,
// where one phrase ends and the next begins, and how long a phrase sounds
// when espeak-ng makes it directly, to compare what the sink played with.

#include <span>
#include <string_view>
#include <vector>

#include "core/gbk.h"
#include "sink_recorder.h"
#include "speech/espeak/chinese_voices.h"
#include "speech/espeak/espeak_synth.h"
#include "speech/reading/phrase_reading.h"

namespace vantrel::espeak::testing {

// Louder than this is sound; espeak-ng's speech peaks in the thousands.
inline constexpr int kThreshold = 200;
// Within a phrase the quiet between syllables stays under 45 ms; between
// phrases the engine leaves a gap of about 60 ms.
inline constexpr size_t kPhraseGap = SinkRecorder::kRate * 50 / 1000;

// How long the audible part of a UTF-8 text lasts, from its first sound to
// its last, when espeak-ng makes it in the voice with this identifier,
// straight from the synthesiser.
inline double audibleMs(const char* voice, std::string_view utf8) {
  Synthesizer* synth = Synthesizer::instance();
  std::vector<int16_t> audio;
  synth->render(voice, utf8, [&](std::span<const int16_t> s) {
    audio.insert(audio.end(), s.begin(), s.end());
    return true;
  });
  const auto sounds = findSounds(audio, kThreshold, audio.size());
  if (sounds.empty())
    return 0;
  return static_cast<double>(sounds.front().end - sounds.front().begin) * 1000.0 /
         synth->sampleRate();
}

// How long the audible part of a phrase lasts when espeak-ng makes it in the
// default voice, read as the engine reads it to that voice in radix.
inline double referenceMs(std::string_view gbkPhrase, Radix radix = Radix::Decimal) {
  const char* const voice = "sit/cmn-Latn-pinyin";
  return audibleMs(voice,
                   reading::readPhrase(gbkToUtf8(gbkPhrase), radix, *chineseLetterForm(voice)));
}

}  // namespace vantrel::espeak::testing
