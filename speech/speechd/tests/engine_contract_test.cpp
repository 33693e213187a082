// The engine contract holds for the Speech Dispatcher engine, against a
// server of the test's own.

#include "speech/tests/engine_contract.h"
#include "private_speechd.h"
#include "speech/speechd/speechd_speech_engine.h"

namespace vantrel {
namespace {

std::unique_ptr<SpeechEngine> makeSpeechd() {
  return std::make_unique<speechd::SpeechdSpeechEngine>(
      speechd::EngineOptions{speechd::testing::sharedServer().address(), false});
}

INSTANTIATE_TEST_SUITE_P(Engines, SpeechEngineContract,
                         ::testing::Values(EngineKind{"Speechd", makeSpeechd}), engineKindName);

}  // namespace
}  // namespace vantrel
