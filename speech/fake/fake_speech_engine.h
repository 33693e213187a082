#pragma once

// A speech engine for tests: records what it is asked to speak, lists the
// voices it is given, and can be told to fail to open or to refuse phrases.

#include <string>
#include <vector>

#include "speech/speech_engine.h"

namespace vantrel {

class FakeSpeechEngine final : public SpeechEngine {
 public:
  explicit FakeSpeechEngine(std::vector<Text> voices = {}) : voices_(std::move(voices)) {}

  // Knobs.
  bool openSucceeds = true;
  bool refusePhrases = false;
  bool noChineseVoice = false;  // what missingChineseVoice() says while open

  // What happened.
  std::vector<Text> spoken;        // accepted phrases, in order
  std::vector<Radix> spokenIn;     // the reading radix each was accepted with
  std::vector<Text> refused;       // phrases refused
  std::vector<std::string> calls;  // "open", "close", "speak", "list", "select"
  std::optional<size_t> currentVoice;

  void open() override {
    calls.push_back("open");
    if (open_ || !openSucceeds)
      return;
    open_ = true;
    currentVoice = chooseDefaultVoiceIndex(voices_);
  }
  void close() override {
    calls.push_back("close");
    open_ = false;
    currentVoice.reset();
  }
  bool isOpen() const override { return open_; }

  bool speak(const Text& phrase) override {
    calls.push_back("speak");
    if (!open_ || refusePhrases) {
      refused.push_back(phrase);
      return false;
    }
    spoken.push_back(phrase);
    spokenIn.push_back(readingRadix_);
    return true;
  }
  void setReadingRadix(Radix radix) override { readingRadix_ = radix; }
  bool missingChineseVoice() override { return open_ && noChineseVoice; }
  std::vector<Text> listVoices() override {
    calls.push_back("list");
    return open_ ? voices_ : std::vector<Text>{};
  }
  bool selectVoice(const Text& name) override {
    calls.push_back("select");
    if (!open_)
      return false;
    for (size_t i = 0; i < voices_.size(); ++i) {
      if (!voices_[i].empty() && voices_[i] == name) {
        currentVoice = i;
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<Text> voices_;
  bool open_ = false;
  Radix readingRadix_ = Radix::Decimal;
};

}  // namespace vantrel
