#pragma once

// The platform's speech engine, loaded from its module when it first opens.
// A speech engine brings a score of libraries (the synthesiser, the sound
// server's client and their codecs) that the program need not load, map and
// relocate before the main window's first frame, nor at all while it never
// speaks; behind this engine they are loaded by the first open(). A module
// that cannot be loaded leaves the engine empty, as a synthesiser that
// cannot start does.

#include <memory>
#include <optional>
#include <string>

#include "speech/speech_engine.h"

namespace vantrel {

class ModuleSpeechEngine final : public SpeechEngine {
 public:
  explicit ModuleSpeechEngine(std::string modulePath);

  void open() override;
  void close() override;
  void reopen() override;
  bool isOpen() const override;
  bool speak(const Text& phrase) override;
  std::vector<Text> listVoices() override;
  bool selectVoice(const Text& name) override;
  void setReadingRadix(Radix radix) override;
  bool missingChineseVoice() override {
    return engine_ != nullptr && engine_->missingChineseVoice();
  }

 private:
  std::string modulePath_;
  // Made by the module on the first open and kept until the program ends;
  // the module itself is never unloaded, since the libraries it brings
  // leave clean-up of their own to the process's end.
  std::unique_ptr<SpeechEngine> engine_;
  // Told before the engine exists, handed on when it is made.
  std::optional<Radix> radix_;
};

// The module's path: beside the program, where its build and its package
// put it.
std::string platformEngineModulePath();

}  // namespace vantrel
