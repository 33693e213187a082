/*
 * Makes the SAPI engine this platform's engine, returned unopened until open() is called.
 */
#include "speech/platform_engine.h"

#include "speech/sapi/sapi_speech_engine.h"

namespace vantrel {

std::unique_ptr<SpeechEngine> makePlatformSpeechEngine() {
  return sapi::makeSapiSpeechEngine();
}

}  // namespace vantrel
