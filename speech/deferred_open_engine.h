#pragma once

// An engine whose opening waits: the program starts without the synthesiser
// and its libraries, and opens it at a moment of its choosing or at its
// first use. Until open() is called, the first call that needs the engine
// opens it on the spot, so nothing a user does can find it still unopened.

#include <memory>

#include "speech/speech_engine.h"

namespace vantrel {

class DeferredOpenEngine final : public SpeechEngine {
 public:
  explicit DeferredOpenEngine(std::unique_ptr<SpeechEngine> engine);

  // Marks the engine to be opened by its first use; open(), close() and
  // reopen() drop the mark.
  void openLater() { waiting_ = true; }

  void open() override;
  void close() override;
  void reopen() override;
  bool isOpen() const override;
  bool speak(const Text& phrase) override;
  std::vector<Text> listVoices() override;
  bool selectVoice(const Text& name) override;
  void setReadingRadix(Radix radix) override { engine_->setReadingRadix(radix); }
  bool missingChineseVoice() override;

 private:
  // isOpen() is a use too, so opening happens in const calls.
  void openWaiting() const;

  std::unique_ptr<SpeechEngine> engine_;
  mutable bool waiting_ = false;
};

}  // namespace vantrel
