// Any sequence of the calculator's operations, as a user could start them:
// the keys, radio button clicks, pastes of any bytes, spoken prompts that the
// engine refuses (each shows a message box), and further operations started
// inside backspace's wait, the refused switch's wait and a message box, as
// the nested event loops allow. After every operation, and at every wait and
// box inside one, the window must show exactly the state, one radio button
// must carry the check mark (the state's), and the enabled keys must be those
// of the radix field. The same holds at every prompt.
//
// The input is read as a stream of operation bytes. At each wait or box the
// next byte says how many operations run inside it (0 to 3), down to a depth
// of kMaxDepth; deeper waits run nothing, so every input ends.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/calculator.h"
#include "core/keys.h"
#include "fakes.h"
#include "speech/fake/fake_speech_engine.h"
#include "speech/speak_prompt.h"

using namespace vantrel;
using vantrel::testing::FakeClipboard;
using vantrel::testing::FakeLoop;
using vantrel::testing::FakeView;

namespace {

constexpr int kMaxDepth = 4;
// The keys, four radio buttons, paste, copy, and the voice refusing phrases.
constexpr size_t kOperationCount = kKeyCount + 7;
constexpr Radix kRadixes[] = {Radix::Binary, Radix::Octal, Radix::Decimal, Radix::Hexadecimal};

[[noreturn]] void fail(const char* what, const CalcState& s) {
  std::fprintf(stderr, "broken: %s (entry %zu bytes, radix \"%s\", pendingOp %d)\n", what,
               s.entry.size(), s.radix.c_str(), static_cast<int>(s.pendingOp));
  std::abort();
}

struct Bytes {
  std::string_view rest;
  bool empty() const { return rest.empty(); }
  uint8_t next() {
    if (rest.empty())
      return 0;
    const auto b = static_cast<uint8_t>(rest.front());
    rest.remove_prefix(1);
    return b;
  }
  std::string_view take(size_t n) {
    const std::string_view out = rest.substr(0, n);
    rest.remove_prefix(out.size());
    return out;
  }
};

struct PromptsOn final : PromptSwitch {
  bool promptsOn() const override { return true; }
};

struct Session {
  // Checks the window at every prompt, then hands the phrase to the prompt
  // rule.
  struct CheckedPrompts final : PromptSink {
    Session& session;
    explicit CheckedPrompts(Session& s) : session(s) {}
    void speakPrompt(const Text& phrase) override {
      session.check();
      session.speaker.speakPrompt(phrase);
    }
  };

  FakeView view;
  FakeLoop loop;
  FakeClipboard clipboard;
  FakeSpeechEngine engine;
  PromptsOn promptSwitch;
  PromptSpeaker speaker{promptSwitch, engine, loop};
  CheckedPrompts prompts{*this};
  Calculator calc{view, loop, prompts};
  Bytes in;
  int depth = 0;

  explicit Session(std::string_view data) : in{data} {
    engine.open();
    // The window opens in decimal with the keys of decimal enabled.
    for (Key key : kRadixDependentKeys)
      view.setKeyEnabled(key, keyEnabledIn(Radix::Decimal, key));
  }

  void check() const {
    const CalcState& s = calc.state();
    if (view.entry != s.entry)
      fail("entry line", s);
    if (view.operand != s.operand)
      fail("operand line", s);
    if (view.opMark != s.opMark)
      fail("operator mark", s);
    int checked = 0;
    for (const auto& [radix, on] : view.radio) {
      if (on) {
        ++checked;
        if (radix != s.checkedRadix)
          fail("the checked radio button is not the state's", s);
      }
    }
    if (checked != 1)
      fail("not exactly one radio button checked", s);
    Radix field = Radix::Decimal;
    bool known = false;
    for (Radix r : kRadixes) {
      if (s.radix == radixText(r)) {
        field = r;
        known = true;
      }
    }
    if (!known)
      fail("radix field", s);
    // Only the keys that follow the radix are ever enabled or disabled, and
    // each of them was set at start.
    if (view.enabled.size() != kRadixDependentKeys.size())
      fail("keys other than the radix's own were enabled or disabled", s);
    for (const auto& [key, on] : view.enabled) {
      if (on != keyEnabledIn(field, key))
        fail("enabled keys differ from the radix field's", s);
    }
    if (s.pendingOp < -1 || s.pendingOp > 3)
      fail("pending operator", s);
    if (!s.resultShown.empty() && s.resultShown != "1")
      fail("result flag", s);
  }

  // Whatever the next wait or box of the running operation meets.
  void arm() {
    loop.duringNextWait = [this] { insideWait(); };
    loop.duringNextBox = [this] { insideWait(); };
  }

  void insideWait() {
    check();
    arm();  // the operation may wait again after this one
    if (depth >= kMaxDepth)
      return;
    const int count = in.next() % 4;
    for (int i = 0; i < count && !in.empty(); ++i) {
      ++depth;
      runOne();
      --depth;
    }
    check();
    arm();
  }

  void clickRadio(Radix target) {
    // The radio buttons are auto-exclusive: the mark has moved before the
    // click reaches the calculator.
    for (Radix r : kRadixes)
      view.setRadioChecked(r, r == target);
    calc.radioClicked(target);
  }

  void runOne() {
    const size_t op = in.next() % kOperationCount;
    arm();
    if (op < kKeyCount) {
      calc.pressKey(static_cast<Key>(op));
    } else if (op < kKeyCount + 4) {
      clickRadio(kRadixes[op - kKeyCount]);
    } else if (op == kKeyCount + 4) {
      clipboard.contents = Text(in.take(in.next()));
      calc.pasteEntry(clipboard);
    } else if (op == kKeyCount + 5) {
      calc.copyEntry(clipboard);
    } else {
      // The voice stops accepting phrases, or accepts them again: each
      // refused prompt shows the failure box.
      engine.refusePhrases = !engine.refusePhrases;
    }
    check();
  }

  void run() {
    check();
    while (!in.empty()) {
      runOne();
      // Only what one operation logs is kept.
      loop.log.clear();
      loop.boxes.clear();
      engine.spoken.clear();
      engine.refused.clear();
      engine.calls.clear();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Session session(std::string_view(reinterpret_cast<const char*>(data), size));
  session.run();
  return 0;
}
