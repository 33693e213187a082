#pragma once

// Fakes of the platform services for core and speech tests. The event loop
// fake can run other operations inside a wait, the way a real nested loop
// handles a click that arrives meanwhile.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/calculator.h"
#include "core/platform.h"

namespace vantrel::testing {

struct FakeView final : WindowView {
  Text entry = "0", operand = "0", opMark, caption = "Vantrel";
  std::map<Key, bool> enabled;
  std::map<Radix, bool> radio{{Radix::Decimal, true}};
  std::vector<Text> captions;  // every caption written, in order

  void showEntry(const Text& t) override { entry = t; }
  void showOperand(const Text& t) override { operand = t; }
  void showOpMark(const Text& t) override { opMark = t; }
  void setCaption(const Text& t) override {
    caption = t;
    captions.push_back(t);
  }
  void setKeyEnabled(Key key, bool on) override { enabled[key] = on; }
  void setRadioChecked(Radix r, bool on) override { radio[r] = on; }
};

// Everything that happened, in one ordered log: waits, pauses, boxes.
struct FakeLoop final : EventLoop {
  std::vector<std::string> log;
  // Run inside the next waitHandlingEvents / showMessageBox, then cleared.
  std::function<void()> duringNextWait;
  std::function<void()> duringNextBox;
  std::vector<std::pair<Text, std::optional<Text>>> boxes;

  void pauseBlocking(int ms) override { log.push_back("pause " + std::to_string(ms)); }
  void waitHandlingEvents(int ms) override {
    log.push_back("wait " + std::to_string(ms));
    if (auto f = std::exchange(duringNextWait, nullptr))
      f();
  }
  void handlePendingEvents() override { log.push_back("pending"); }
  int showMessageBox(const Text& text, int style, const std::optional<Text>& title) override {
    log.push_back("box " + std::to_string(style));
    boxes.emplace_back(text, title);
    if (auto f = std::exchange(duringNextBox, nullptr))
      f();
    return 0;
  }
};

// Records each phrase with the entry the display showed when it was spoken,
// and puts "speak <phrase>" into the loop's log so that order shows.
struct RecordingPrompts final : PromptSink {
  RecordingPrompts(const FakeView& view, FakeLoop& loop) : view_(view), loop_(loop) {}
  struct Spoken {
    Text phrase;
    Text entryThen;
  };
  std::vector<Spoken> spoken;
  std::function<void()> onSpeak;  // runs at each prompt, to look at the state then
  void speakPrompt(const Text& phrase) override {
    spoken.push_back({phrase, view_.entry});
    loop_.log.push_back("speak " + phrase);
    if (onSpeak)
      onSpeak();
  }
  std::vector<Text> phrases() const {
    std::vector<Text> out;
    for (const auto& s : spoken)
      out.push_back(s.phrase);
    return out;
  }

 private:
  const FakeView& view_;
  FakeLoop& loop_;
};

struct FakeClipboard final : Clipboard {
  Text contents;
  bool available = true;
  Text readClipboardText() override { return available ? contents : Text(); }
  bool writeClipboardText(const Text& text) override {
    if (!available)
      return false;
    contents = text;
    return true;
  }
};

// A calculator wired to fakes, in its start state.
struct CalcFixture {
  FakeView view;
  FakeLoop loop;
  RecordingPrompts prompts{view, loop};
  Calculator calc{view, loop, prompts};

  const CalcState& state() const { return calc.state(); }
  template <typename Edit>
  void set(Edit edit) {
    CalcState s = calc.state();
    edit(s);
    calc.setState(s);
  }
  void press(std::initializer_list<Key> keys) {
    for (Key k : keys)
      calc.pressKey(k);
  }
};

}  // namespace vantrel::testing
