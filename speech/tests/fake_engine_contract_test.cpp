// The engine contract holds for the fake the other tests speak through.

#include "speech/fake/fake_speech_engine.h"
#include "speech/tests/engine_contract.h"

namespace vantrel {
namespace {

// Names with upper-case letters and a GBK one, as real voices have them.
std::unique_ptr<SpeechEngine> makeFake() {
  return std::make_unique<FakeSpeechEngine>(
      std::vector<Text>{"English (Great Britain)", "Chinese (Mandarin, latin as Pinyin)",
                        "\xD6\xD0\xCE\xC4 Huihui"});  // 中文 Huihui
}

INSTANTIATE_TEST_SUITE_P(Engines, SpeechEngineContract,
                         ::testing::Values(EngineKind{"Fake", makeFake}), engineKindName);

}  // namespace
}  // namespace vantrel
