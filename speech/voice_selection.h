#pragma once

// The prompt switch's menu item and the voice selection window, as the
// handlers behind them see those controls.

#include "core/platform.h"
#include "speech/speech_engine.h"

namespace vantrel {

class PromptMenu {
 public:
  virtual ~PromptMenu() = default;
  virtual bool promptsChecked() const = 0;
  virtual void setPromptsChecked(bool checked) = 0;
  // Creates the voice window (fillVoiceList runs before it shows), disables
  // the main window and handles events until the user closes it
  // (applyVoiceChoice runs while its combo box still exists).
  virtual void openVoiceWindowModal() = 0;
};

// 组合框1 of the voice selection window.
class VoiceList {
 public:
  virtual ~VoiceList() = default;
  virtual void addItem(const Text& name) = 0;
  // The edit field: the picked item, typed text, or "".
  virtual Text text() const = 0;
};

// "语音提示" selected. Switching on always runs one voice selection.
void togglePrompts(PromptMenu& menu);
// The voice window was created: reopen the engine and list its voices,
// handling waiting events before each item.
void fillVoiceList(SpeechEngine& engine, VoiceList& list, EventLoop& loop);
// The voice window is about to be destroyed: select what its combo box names.
void applyVoiceChoice(SpeechEngine& engine, const VoiceList& list);

}  // namespace vantrel
