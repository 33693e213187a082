#pragma once

// What the platform engine module and the program that loads it agree on:
// the one function the module exports, which creates the platform's
// SpeechEngine (whichever engines the module holds, and however it chooses
// among them), empty, as makePlatformSpeechEngine() does. The caller owns
// the engine and deletes it through SpeechEngine's virtual destructor.

#include "speech/speech_engine.h"

extern "C" {
using VantrelMakeEngine = vantrel::SpeechEngine*();
}

namespace vantrel {

inline constexpr char kMakeEngineSymbol[] = "vantrel_make_platform_speech_engine";

}  // namespace vantrel
