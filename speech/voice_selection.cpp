#include "speech/voice_selection.h"

namespace vantrel {

void togglePrompts(PromptMenu& menu) {
  if (menu.promptsChecked()) {
    // Phrases already handed to the engine go on playing.
    menu.setPromptsChecked(false);
    return;
  }
  // The mark is set first and stays set, whatever happens in the window.
  menu.setPromptsChecked(true);
  menu.openVoiceWindowModal();
}

void fillVoiceList(SpeechEngine& engine, VoiceList& list, EventLoop& loop) {
  engine.reopen();
  for (const Text& name : engine.listVoices()) {
    loop.handlePendingEvents();
    list.addItem(name);
  }
}

void applyVoiceChoice(SpeechEngine& engine, const VoiceList& list) {
  // Nothing is shown whether or not a voice matched.
  (void)engine.selectVoice(list.text());
}

}  // namespace vantrel
