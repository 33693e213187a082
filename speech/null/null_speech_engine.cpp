// A build without a speech engine: the engine never opens, so every prompt
// while prompts are on reports the failure, as it does without a speech runtime.

#include "speech/platform_engine.h"

namespace vantrel {
namespace {

class NullSpeechEngine final : public SpeechEngine {
 public:
  void open() override {}
  void close() override {}
  bool isOpen() const override { return false; }
  bool speak(const Text&) override { return false; }
  std::vector<Text> listVoices() override { return {}; }
  bool selectVoice(const Text&) override { return false; }
};

}  // namespace

std::unique_ptr<SpeechEngine> makePlatformSpeechEngine() {
  return std::make_unique<NullSpeechEngine>();
}

}  // namespace vantrel
