#pragma once

// The SpeechEngine of this platform, created empty. Which engine that is is
// chosen in CMake: espeak-ng on Linux, SAPI on Windows, or the null engine
// where neither is built. On Linux the program links the one of
// speech/module instead, which loads the platform's from its module (where
// this function makes it) when it first opens.

#include <memory>

#include "speech/speech_engine.h"

namespace vantrel {

std::unique_ptr<SpeechEngine> makePlatformSpeechEngine();

}  // namespace vantrel
