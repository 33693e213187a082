#pragma once

// The voice selection window: one editable combo box listing the voices.
// Created anew for every switch-on of the prompts; its list is filled while
// it is created, before it is shown, and the choice is applied while it is
// closing, while the combo box still exists.

#include <QWidget>

#include "core/platform.h"
#include "speech/speech_engine.h"
#include "speech/voice_selection.h"

class QComboBox;

namespace vantrel {

class VoiceWindow final : public QWidget, public VoiceList {
  Q_OBJECT

 public:
  // Runs fillVoiceList, which handles waiting events between the items.
  VoiceWindow(SpeechEngine& engine, EventLoop& loop);

  // Shows the window application-modal and handles events, timer ticks
  // included, until the user has closed it.
  void runModal();

  // VoiceList
  void addItem(const Text& name) override;
  Text text() const override;

 signals:
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  SpeechEngine& engine_;
  QComboBox* list_ = nullptr;
  bool applied_ = false;
};

}  // namespace vantrel
