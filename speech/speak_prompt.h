#pragma once

// The one rule by which the calculator speaks: only while prompts are on, and
// a phrase the engine refuses is reported with a message box.

#include <functional>

#include "core/keys.h"
#include "core/platform.h"
#include "speech/speech_engine.h"

namespace vantrel {

// The prompt switch: the check mark of the "语音提示" menu item.
class PromptSwitch {
 public:
  virtual ~PromptSwitch() = default;
  virtual bool promptsOn() const = 0;
};

class PromptSpeaker final : public PromptSink {
 public:
  PromptSpeaker(const PromptSwitch& promptSwitch, SpeechEngine& engine, EventLoop& loop)
      : switch_(promptSwitch), engine_(engine), loop_(loop) {}

  void speakPrompt(const Text& phrase) override;

  // Where the calculator's radix is read before each phrase is handed over
  // (the radix a result is written in: the checked radio button). Without it
  // the engine is told nothing.
  void setRadixSource(std::function<Radix()> radix) { radix_ = std::move(radix); }

 private:
  const PromptSwitch& switch_;
  SpeechEngine& engine_;
  EventLoop& loop_;
  std::function<Radix()> radix_;
};

}  // namespace vantrel
