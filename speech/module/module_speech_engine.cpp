/*
 * Loads the platform engine module with dlopen on the first open, takes an engine from its
 * exported maker function and passes every call on to it. Until then, and whenever loading fails,
 * calls give false or an empty list. The reading radix is kept, so an engine made later still gets
 * the one set before it existed.
 */
#include "speech/module/module_speech_engine.h"

#include <dlfcn.h>

#include <filesystem>

#include "speech/module/engine_module.h"
#include "speech/platform_engine.h"

#ifndef VANTREL_ENGINE_MODULE_FROM_PROGRAM
#error \
    "VANTREL_ENGINE_MODULE_FROM_PROGRAM must give the module's path relative to the program's folder"
#endif

namespace vantrel {

ModuleSpeechEngine::ModuleSpeechEngine(std::string modulePath)
    : modulePath_(std::move(modulePath)) {}

void ModuleSpeechEngine::open() {
  if (engine_ == nullptr) {
    if (modulePath_.empty())
      return;
    // RTLD_LOCAL: nothing of the module's libraries is seen by the rest of
    // the program, so they cannot take the place of its own symbols.
    void* module = dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Each failure returns with engine_ still null, so every later open() tries to load the module
    // again.
    if (module == nullptr)
      return;
    auto* make = reinterpret_cast<VantrelMakeEngine*>(dlsym(module, kMakeEngineSymbol));
    if (make == nullptr)
      return;
    engine_.reset(make());
    if (engine_ == nullptr)
      return;
    if (radix_)
      engine_->setReadingRadix(*radix_);
  }
  // Reached on the first open and on every later one; once made, the engine is only opened again,
  // never remade.
  engine_->open();
}

void ModuleSpeechEngine::close() {
  if (engine_ != nullptr)
    engine_->close();
}

// Before the engine exists, reopen falls back to open(), which loads the module.
void ModuleSpeechEngine::reopen() {
  if (engine_ != nullptr)
    engine_->reopen();
  else
    open();
}

bool ModuleSpeechEngine::isOpen() const {
  return engine_ != nullptr && engine_->isOpen();
}

bool ModuleSpeechEngine::speak(const Text& phrase) {
  return engine_ != nullptr && engine_->speak(phrase);
}

std::vector<Text> ModuleSpeechEngine::listVoices() {
  return engine_ != nullptr ? engine_->listVoices() : std::vector<Text>{};
}

bool ModuleSpeechEngine::selectVoice(const Text& name) {
  return engine_ != nullptr && engine_->selectVoice(name);
}

void ModuleSpeechEngine::setReadingRadix(Radix radix) {
  radix_ = radix;
  if (engine_ != nullptr)
    engine_->setReadingRadix(radix);
}

std::string platformEngineModulePath() {
  std::error_code error;
  // /proc/self/exe names the running program; on error the path is empty, which open() treats as
  // nothing to load.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return {};
  // With a relative value of ../lib/m.so and the program at /opt/v/bin/v, lexically_normal turns
  // /opt/v/bin/../lib/m.so into /opt/v/lib/m.so.
  return (program.parent_path() / VANTREL_ENGINE_MODULE_FROM_PROGRAM).lexically_normal().string();
}

// The program's platform engine: the module's, once it opens.
std::unique_ptr<SpeechEngine> makePlatformSpeechEngine() {
  return std::make_unique<ModuleSpeechEngine>(platformEngineModulePath());
}

}  // namespace vantrel
