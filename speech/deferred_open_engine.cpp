#include "speech/deferred_open_engine.h"

namespace vantrel {

DeferredOpenEngine::DeferredOpenEngine(std::unique_ptr<SpeechEngine> engine)
    : engine_(std::move(engine)) {}

void DeferredOpenEngine::openWaiting() const {
  if (!waiting_)
    return;
  waiting_ = false;
  engine_->open();
}

void DeferredOpenEngine::open() {
  waiting_ = false;
  engine_->open();
}

void DeferredOpenEngine::close() {
  // An opening still waiting is dropped, so a program that ends before its
  // first frame never starts the synthesiser; the engine closes as usual.
  waiting_ = false;
  engine_->close();
}

void DeferredOpenEngine::reopen() {
  waiting_ = false;
  engine_->reopen();
}

bool DeferredOpenEngine::isOpen() const {
  openWaiting();
  return engine_->isOpen();
}

bool DeferredOpenEngine::speak(const Text& phrase) {
  openWaiting();
  return engine_->speak(phrase);
}

std::vector<Text> DeferredOpenEngine::listVoices() {
  openWaiting();
  return engine_->listVoices();
}

bool DeferredOpenEngine::selectVoice(const Text& name) {
  openWaiting();
  return engine_->selectVoice(name);
}

bool DeferredOpenEngine::missingChineseVoice() {
  openWaiting();
  return engine_->missingChineseVoice();
}

}  // namespace vantrel
