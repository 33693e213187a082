#pragma once

// The SpeechEngine of this platform, created empty. Which engine that is is
// chosen in CMake: espeak-ng on Linux, SAPI on Windows, or the null engine
// where neither is built.

#include <memory>

#include "speech/speech_engine.h"

namespace vantrel {

std::unique_ptr<SpeechEngine> makePlatformSpeechEngine();

}  // namespace vantrel
