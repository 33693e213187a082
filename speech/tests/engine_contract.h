#pragma once

// What every SpeechEngine promises, as a parameterised suite each engine's
// tests instantiate with the engines they build (the test programs of
// engine folders link this file's cases):
//   INSTANTIATE_TEST_SUITE_P(Engines, SpeechEngineContract,
//                            ::testing::Values(EngineKind{"Name", make}), engineKindName);
// A real engine that cannot open where the tests run is skipped, never
// failed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "speech/speech_engine.h"

namespace vantrel {

struct EngineKind {
  const char* name;
  std::function<std::unique_ptr<SpeechEngine>()> make;
};

inline void PrintTo(const EngineKind& kind, std::ostream* out) {
  *out << kind.name;
}

inline std::string engineKindName(const ::testing::TestParamInfo<EngineKind>& kind) {
  return kind.param.name;
}

class SpeechEngineContract : public ::testing::TestWithParam<EngineKind> {
 protected:
  void SetUp() override { engine_ = GetParam().make(); }

  // Opens the engine; skips the test when it cannot open here, which the
  // test sees as IsSkipped().
  void openOrSkip();
  // A listed name with at least one ASCII letter, and that name with the
  // case of its letters swapped.
  std::pair<Text, Text> nameAndOtherCase();

  std::unique_ptr<SpeechEngine> engine_;
};

}  // namespace vantrel
