/*
 * Opens the first of its engines, in their given order, that reports itself open, and passes
 * speech and voice calls to that one until the next close; while none is open, calls give false or
 * an empty list. The reading radix goes to every engine.
 */
#include "speech/first_open_engine.h"

namespace vantrel {

FirstOpenEngine::FirstOpenEngine(std::vector<std::unique_ptr<SpeechEngine>> engines)
    : engines_(std::move(engines)) {}

void FirstOpenEngine::open() {
  if (isOpen())
    return;
  // When the chosen engine has dropped out, it is closed and forgotten here, so the search starts
  // again from the first engine.
  close();
  for (const auto& engine : engines_) {
    engine->open();
    if (engine->isOpen()) {
      current_ = engine.get();
      return;
    }
  }
}

void FirstOpenEngine::close() {
  if (current_ != nullptr)
    current_->close();
  current_ = nullptr;
}

bool FirstOpenEngine::speak(const Text& phrase) {
  return current_ != nullptr && current_->speak(phrase);
}

std::vector<Text> FirstOpenEngine::listVoices() {
  return current_ != nullptr ? current_->listVoices() : std::vector<Text>{};
}

bool FirstOpenEngine::selectVoice(const Text& name) {
  return current_ != nullptr && current_->selectVoice(name);
}

void FirstOpenEngine::setReadingRadix(Radix radix) {
  // Told to every engine, so whichever opens next reads in the right radix.
  for (const auto& engine : engines_)
    engine->setReadingRadix(radix);
}

}  // namespace vantrel
