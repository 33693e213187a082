#include "speech/speak_prompt.h"

#include "core/phrases.h"

namespace vantrel {

void PromptSpeaker::speakPrompt(const Text& phrase) {
  if (!switch_.promptsOn())
    return;
  if (radix_)
    engine_.setReadingRadix(radix_());
  if (engine_.speak(phrase))
    return;
  // The handler waits for the box; a failure changes nothing else, and the
  // next prompt tries again.
  (void)loop_.showMessageBox(Text(phrases::kSpeechFailed), kInformationBox, std::nullopt);
}

}  // namespace vantrel
