#pragma once

// The main window on Win32: built from the layout table, it shows the
// calculator's state, holds the prompt switch in its menu, and hands each
// click, menu command and timer tick to the one operation that handles it.

#include <windows.h>

#include <functional>
#include <map>

#include "core/calculator.h"
#include "speech/chinese_voice_notice.h"
#include "speech/speak_prompt.h"
#include "speech/speech_engine.h"
#include "speech/voice_selection.h"
#include "ui/keypad/key_state.h"
#include "ui/win32/win32_event_loop.h"
#include "ui/win32/win32_layout.h"

namespace vantrel::win32 {

class MainWindow final : public WindowView, public PromptSwitch, public PromptMenu {
 public:
  // exitProgram ends the process (the "退出" item); it does not return.
  MainWindow(Win32EventLoop& loop, SpeechEngine& engine, KeyStateSource& keys, Clipboard& clipboard,
             std::function<void()> exitProgram);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window with its controls, menu and timer, and shows it.
  // False when the window cannot be created.
  bool create();
  HWND handle() const { return window_; }
  // The control of the layout row called name, or nullptr (hidden holders
  // and timers are not windows).
  HWND control(std::string_view name) const;
  Calculator& calculator() { return calc_; }

  // WindowView
  void showEntry(const Text& entry) override;
  void showOperand(const Text& operand) override;
  void showOpMark(const Text& opMark) override;
  void setCaption(const Text& caption) override;
  void setKeyEnabled(Key key, bool enabled) override;
  void setRadioChecked(Radix radix, bool checked) override;

  // PromptSwitch, PromptMenu
  bool promptsOn() const override { return promptsChecked(); }
  bool promptsChecked() const override;
  void setPromptsChecked(bool checked) override;
  void openVoiceWindowModal() override;

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void command(int id);
  // A character typed on the main keyboard: the key it names acts where it
  // is enabled, as a click on it would. False for other characters.
  bool typeKey(char32_t character);
  void setControlText(const char* name, const Text& text);

  Win32EventLoop& loop_;
  SpeechEngine& engine_;
  KeyStateSource& keys_;
  Clipboard& clipboard_;
  std::function<void()> exitProgram_;
  PromptSpeaker prompts_;
  Calculator calc_;
  ChineseVoiceNotice chineseVoiceNotice_;

  HWND window_ = nullptr;
  HMENU promptsMenu_ = nullptr;  // the "程序" menu that holds "语音提示"
  UINT promptsItem_ = 0;
  FontSet fonts_;
  WindowIcons icons_;
  std::map<std::string_view, HWND> controls_;  // by layout name
  PlacedControls placed_;
  std::map<int, const layout::Control*> byId_;
  std::map<int, layout::MenuAction> menuActions_;
  HBRUSH editBackground_ = nullptr;
};

}  // namespace vantrel::win32
