// The module's one entry: every other symbol of the module, the engines'
// libraries' and its own copy of the calculator's code included, stays
// hidden inside it.

#include "speech/module/engine_module.h"
#include "speech/platform_engine.h"

extern "C" __attribute__((visibility("default"))) vantrel::SpeechEngine*
vantrel_make_platform_speech_engine() {
  static_assert(std::is_same_v<decltype(vantrel_make_platform_speech_engine), VantrelMakeEngine>);
  return vantrel::makePlatformSpeechEngine().release();
}
