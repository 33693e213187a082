#pragma once

// espeak-ng as this process uses it: one synthesiser for the whole process,
// started on first use and never terminated. In synchronous mode
// espeak_Terminate hangs once espeak_Initialize has run twice, so engines open
// and close their own queue and audio stream, never the synthesiser. Every call
// into espeak-ng goes through here, under one lock: the library keeps its voice
// and its output in globals.

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::espeak {

struct VoiceInfo {
  std::string name;        // display name, UTF-8; empty when espeak-ng has none
  std::string identifier;  // voice file, e.g. "sit/cmn-Latn-pinyin"; unique
};

// espeak-ng 1.51 lists "Chinese (Mandarin, latin as English)" (sit/cmn) right
// before "Chinese (Mandarin, latin as Pinyin)" (sit/cmn-Latn-pinyin). The first
// one is what the default-voice rule would pick, yet it reads most Chinese
// characters as pinyin spelt out in English ("加" becomes "jia one"); the second
// says every prompt in Mandarin. Moving the Pinyin voice in front of the other
// makes the rule find the voice that speaks the prompts correctly. Nothing
// changes when either voice is missing or the order is already right.
void putMandarinPinyinFirst(std::vector<VoiceInfo>& voices);

class Synthesizer {
 public:
  // Receives audio as it is made; false stops the synthesis.
  using AudioSink = std::function<bool(std::span<const int16_t>)>;

  // The process's synthesiser, started on the first call; nullptr when
  // espeak-ng cannot start (no voice data). A later call tries again.
  static Synthesizer* instance();

  int sampleRate() const { return sampleRate_; }
  // The installed voices, in espeak-ng's order with the Mandarin fix above.
  // Read on the first call only: espeak-ng reads every voice file to list
  // them, which is most of the time opening an engine takes.
  const std::vector<VoiceInfo>& voices();

  // Makes identifier the loaded voice; "" is espeak-ng's own default voice.
  bool loadVoice(const std::string& identifier);
  // Speaks utf8 in the given voice, handing the samples to sink as they are
  // made (mono, signed 16 bit, sampleRate()). The phrase ends with the pause
  // of a sentence's end, so phrases in a row are heard apart.
  bool render(const std::string& voice, std::string_view utf8, const AudioSink& sink);
  // The phonemes the voice makes of utf8, in espeak-ng's notation; a switch
  // into another language shows as "(en)" and the like.
  std::string phonemes(const std::string& voice, std::string_view utf8);

 private:
  Synthesizer() = default;
  bool loadVoiceLocked(const std::string& identifier);

  std::mutex mutex_;
  int sampleRate_ = 0;
  std::once_flag listed_;
  std::vector<VoiceInfo> voices_;
  std::string loaded_;
  bool loadedValid_ = false;
};

}  // namespace vantrel::espeak
