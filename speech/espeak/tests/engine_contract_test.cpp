// The engine contract holds for the espeak-ng engine.

#include "speech/tests/engine_contract.h"
#include "speech/espeak/espeak_speech_engine.h"

namespace vantrel {
namespace {

INSTANTIATE_TEST_SUITE_P(Engines, SpeechEngineContract,
                         ::testing::Values(EngineKind{
                             "Espeak",
                             [] { return std::make_unique<espeak::EspeakSpeechEngine>(); }}),
                         engineKindName);

}  // namespace
}  // namespace vantrel
