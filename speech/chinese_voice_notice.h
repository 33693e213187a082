#pragma once

// Where no installed voice speaks Chinese (an English Windows without the
// Chinese speech pack), the default voice rule falls back to another voice,
// which reads the digits in its own language and says nothing for 加, 等于 or
// the radix changes; every phrase is accepted, so no failure message tells
// the user why they hear next to nothing. This tells them once per run, when
// they switch prompts on, and how to add a Chinese voice. Prompts go on with
// the voice the rule picked.

#include "core/platform.h"
#include "speech/speech_engine.h"

namespace vantrel {

class ChineseVoiceNotice {
 public:
  ChineseVoiceNotice(SpeechEngine& engine, EventLoop& loop) : engine_(engine), loop_(loop) {}

  // After the prompt switch was selected; promptsOn is the switch now. Shows
  // the message (and waits for the user to dismiss it) when prompts are on,
  // the engine knows no Chinese voice, and it has not been shown before.
  void promptsSwitched(bool promptsOn);

 private:
  SpeechEngine& engine_;
  EventLoop& loop_;
  bool shown_ = false;
};

// The message, in GBK.
Text noChineseVoiceMessage();

}  // namespace vantrel
