#pragma once

// The SpeechEngine of this platform, created empty. Which engine that is is
// chosen in CMake: on Linux Speech Dispatcher, falling back to espeak-ng in
// the process when no server can be reached (or espeak-ng alone, in a build
// without the Speech Dispatcher engine), SAPI on Windows, or the null engine
// where none is built.
// On Linux the program links the engine of speech/module instead, which
// loads the platform's from its module (where this function makes it) when
// it first opens.

#include <memory>

#include "speech/speech_engine.h"

namespace vantrel {

std::unique_ptr<SpeechEngine> makePlatformSpeechEngine();

}  // namespace vantrel
