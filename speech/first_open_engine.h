#pragma once

// An engine made of others in order of preference: open() opens the first
// of them that can open, and that one speaks until the next close(). So the
// choice is made afresh at every open and reopen: an engine that could not
// open before (its service not running yet) is tried first again.

#include <memory>
#include <vector>

#include "speech/speech_engine.h"

namespace vantrel {

class FirstOpenEngine final : public SpeechEngine {
 public:
  explicit FirstOpenEngine(std::vector<std::unique_ptr<SpeechEngine>> engines);

  void open() override;
  void close() override;
  bool isOpen() const override { return current_ != nullptr && current_->isOpen(); }
  bool speak(const Text& phrase) override;
  std::vector<Text> listVoices() override;
  bool selectVoice(const Text& name) override;
  void setReadingRadix(Radix radix) override;
  bool missingChineseVoice() override {
    return current_ != nullptr && current_->missingChineseVoice();
  }

  // The engine that opened, or nullptr while empty.
  const SpeechEngine* current() const { return current_; }

 private:
  std::vector<std::unique_ptr<SpeechEngine>> engines_;
  SpeechEngine* current_ = nullptr;
};

}  // namespace vantrel
