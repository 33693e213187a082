#pragma once

// The main window: the calculator's display and keys, built from the layout
// table, and the view, prompt switch and prompt menu the core and the speech
// handlers work through. Each event handler calls one operation and returns.

#include <QMainWindow>
#include <array>
#include <functional>

#include "core/calculator.h"
#include "speech/speak_prompt.h"
#include "speech/voice_selection.h"
#include "ui/layout/layout_table.h"

class QAction;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vantrel {

class DisplayLine;

class MainWindow final : public QMainWindow,
                         public WindowView,
                         public PromptSwitch,
                         public PromptMenu {
 public:
  // exitProgram ends the process (endProgram(0)); tests give their own.
  MainWindow(SpeechEngine& engine, EventLoop& loop, Clipboard& clipboard,
             std::function<void()> exitProgram);
  ~MainWindow() override;

  Calculator& calculator() { return calculator_; }

  // The hook of the 200 ms tick of 时钟1: the keypad polling is plugged in
  // here at start-up. Without one a tick does nothing.
  void setKeypadTick(std::function<void()> tick) { keypadTick_ = std::move(tick); }

  // WindowView
  void showEntry(const Text& entry) override;
  void showOperand(const Text& operand) override;
  void showOpMark(const Text& opMark) override;
  void setCaption(const Text& caption) override;
  void setKeyEnabled(Key key, bool enabled) override;
  void setRadioChecked(Radix radix, bool checked) override;

  // PromptSwitch: the check mark of "语音提示".
  bool promptsOn() const override;

  // PromptMenu
  bool promptsChecked() const override;
  void setPromptsChecked(bool checked) override;
  void openVoiceWindowModal() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildMenus();
  void menuSelected(layout::MenuAction action);

  SpeechEngine& engine_;
  EventLoop& loop_;
  Clipboard& clipboard_;
  std::function<void()> exitProgram_;
  std::function<void()> keypadTick_;

  std::array<QPushButton*, kKeyCount> keys_{};
  std::array<QRadioButton*, 4> radios_{};
  DisplayLine* entry_ = nullptr;
  DisplayLine* operand_ = nullptr;
  DisplayLine* opMark_ = nullptr;
  QAction* promptsItem_ = nullptr;
  QTimer* keypadTimer_ = nullptr;

  PromptSpeaker speaker_;
  Calculator calculator_;
};

}  // namespace vantrel
