/*
 * On Linux the platform engine is an EspeakSpeechEngine with default options.
 */
#include "speech/platform_engine.h"

#include "speech/espeak/espeak_speech_engine.h"

namespace vantrel {

std::unique_ptr<SpeechEngine> makePlatformSpeechEngine() {
  return std::make_unique<espeak::EspeakSpeechEngine>();
}

}  // namespace vantrel
