// The engine on Linux: Speech Dispatcher whenever it can be reached or
// started, so prompts take their turn with a screen reader's speech and
// follow the user's speech settings; espeak-ng in this process otherwise
// (no Speech Dispatcher installed, or none with a synthesiser). The choice
// is made at every open, so switching prompts on again finds a server that
// has started since.

#include "speech/platform_engine.h"
#include "speech/espeak/espeak_speech_engine.h"
#include "speech/first_open_engine.h"
#include "speech/speechd/speechd_speech_engine.h"

namespace vantrel {

std::unique_ptr<SpeechEngine> makePlatformSpeechEngine() {
  std::vector<std::unique_ptr<SpeechEngine>> engines;
  engines.push_back(std::make_unique<speechd::SpeechdSpeechEngine>());
  engines.push_back(std::make_unique<espeak::EspeakSpeechEngine>());
  return std::make_unique<FirstOpenEngine>(std::move(engines));
}

}  // namespace vantrel
