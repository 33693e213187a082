#pragma once

// Fakes of the platform services for core and speech tests. The event loop
// fake can run other operations inside a wait, the way a real nested loop
// handles a click that arrives meanwhile.

#include <functional>
#include <map>
#include <string>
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

// Records each phrase with the entry the display showed when it was spoken.
struct RecordingPrompts final : PromptSink {
  explicit RecordingPrompts(const FakeView& view) : view_(view) {}
  struct Spoken {
    Text phrase;
    Text entryThen;
  };
  std::vector<Spoken> spoken;
  void speakPrompt(const Text& phrase) override { spoken.push_back({phrase, view_.entry}); }
  std::vector<Text> phrases() const {
    std::vector<Text> out;
    for (const auto& s : spoken)
      out.push_back(s.phrase);
    return out;
  }

 private:
  const FakeView& view_;
};

// A calculator wired to fakes, in its start state.
struct CalcFixture {
  FakeView view;
  FakeLoop loop;
  RecordingPrompts prompts{view};
  Calculator calc{view, loop, prompts};

  const CalcState& state() const { return calc.state(); }
  void set(void (*edit)(CalcState&)) {
    CalcState s = calc.state();
    edit(s);
    calc.setState(s);
  }
};

}  // namespace vantrel::testing
