#pragma once

// The SpeechEngine on Windows: one SAPI 5 voice (ISpVoice), created on the
// event thread. Phrases are queued with SPF_ASYNC and never purged; voices are
// the tokens of SAPI's voices category, named by their descriptions.

#include <memory>

#include "speech/speech_engine.h"

namespace vantrel::sapi {

std::unique_ptr<SpeechEngine> makeSapiSpeechEngine();

}  // namespace vantrel::sapi
