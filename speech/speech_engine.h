#pragma once

// The one text-to-speech object of the process. An engine is either empty
// (holds no voice) or open. Engines never throw and never block the caller:
// speak() queues the phrase and returns; phrases play in the order given.

#include <optional>
#include <vector>

#include "core/keys.h"
#include "core/text.h"

namespace vantrel {

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // Nothing when already open. A failure leaves the engine empty, silently.
  virtual void open() = 0;
  // Nothing when empty.
  virtual void close() = 0;
  // Drops a chosen voice, picks the default again, retries a failed open.
  virtual void reopen() {
    close();
    open();
  }
  virtual bool isOpen() const = 0;

  // GBK phrase. True when the voice accepted it; false when empty or refused.
  virtual bool speak(const Text& phrase) = 0;
  // The voices' names in enumeration order; empty when the engine is empty.
  // A voice whose name cannot be read is an empty entry.
  virtual std::vector<Text> listVoices() = 0;
  // The first voice whose name equals name byte for byte speaks from now on.
  virtual bool selectVoice(const Text& name) = 0;
  // The radix the calculator is in, told before each phrase: an engine that
  // turns numbers into words itself reads a result's digits in it. Engines
  // whose voices read numbers on their own ignore it.
  virtual void setReadingRadix(Radix /*radix*/) {}
  // True when the engine is open and can tell that no installed voice
  // speaks Chinese, so the prompts are heard in another language or not at
  // all; false when some voice does or the engine cannot tell.
  virtual bool missingChineseVoice() { return false; }
};

// The default voice among names in enumeration order: the first whose name,
// ASCII letters folded to lower case, contains "chinese", or contains "中文".
// Unreadable (empty) names never match. nullopt when none does.
std::optional<size_t> chooseDefaultVoiceIndex(const std::vector<Text>& names);

}  // namespace vantrel
