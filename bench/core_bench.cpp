// Figures for the core's conversions and key operations, from a typed number
// up to a pasted 100 MB text: every reader and key operation should grow
// linearly with the length of the text.

#include <benchmark/benchmark.h>

#include <string>

#include "core/calculator.h"
#include "core/gbk.h"
#include "core/number.h"
#include "core/radix_text.h"

namespace vantrel {
namespace {

// Builds a text of exactly bytes bytes by repeating a 15-byte pattern. For example, 16 bytes is
// one whole pattern plus its first byte, so a text may end partway through the pattern.
std::string pasted(int64_t bytes) {
  std::string t;
  t.reserve(static_cast<size_t>(bytes));
  // The two literals are kept apart so that the \xB1 escape does not also take the following 7 as
  // a hex digit.
  const std::string pattern =
      "12\xA3\xB1"
      "7.5e3 FFff\xB0";  // mixed digits, full-width, junk
  while (static_cast<int64_t>(t.size()) < bytes)
    t += pattern;
  // Cuts off whatever the last whole copy of the pattern added past the requested size.
  t.resize(static_cast<size_t>(bytes));
  return t;
}

template <typename Read>
void readerOverSize(benchmark::State& state, Read read) {
  // The text is built once, before the timed loop, so only read is measured.
  const std::string t = pasted(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(read(t));
  // Reporting iterations times size as bytes lets the printed rate stay flat across sizes when a
  // reader grows linearly.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_textToNumber(benchmark::State& s) {
  readerOverSize(s, textToNumber);
}
void BM_textToInt(benchmark::State& s) {
  readerOverSize(s, textToInt);
}
void BM_hexTextToInt(benchmark::State& s) {
  readerOverSize(s, hexTextToInt);
}
void BM_binaryTextToInt(benchmark::State& s) {
  readerOverSize(s, binaryTextToInt);
}
void BM_findPoint(benchmark::State& s) {
  readerOverSize(s, [](const std::string& t) { return findText(t, "."); });
}
void BM_gbkToUtf8(benchmark::State& s) {
  readerOverSize(s, gbkToUtf8);
}

// The sizes run 16, 1600, 160000 and 16000000, and then the limit 100 << 20 (104857600) is added,
// giving five sizes for each benchmark.
#define SIZES ->RangeMultiplier(100)->Range(16, 100 << 20)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_textToNumber) SIZES;
BENCHMARK(BM_textToInt) SIZES;
BENCHMARK(BM_hexTextToInt) SIZES;
BENCHMARK(BM_binaryTextToInt) SIZES;
BENCHMARK(BM_findPoint) SIZES;
BENCHMARK(BM_gbkToUtf8) SIZES;

void BM_numberToText(benchmark::State& state) {
  double x = 1.0 / 3.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numberToText(x));
    // Nudging x each pass gives numberToText a different value every time, so the call cannot be
    // hoisted out of the loop.
    x *= 1.0000001;
  }
}
BENCHMARK(BM_numberToText);

// These do-nothing view, loop and prompt objects let Calculator run with no screen, no waits and
// no speech, so only the core's work is timed.
struct NullView final : WindowView {
  void showEntry(const Text&) override {}
  void showOperand(const Text&) override {}
  void showOpMark(const Text&) override {}
  void setCaption(const Text&) override {}
  void setKeyEnabled(Key, bool) override {}
  void setRadioChecked(Radix, bool) override {}
};
struct NullLoop final : EventLoop {
  void pauseBlocking(int) override {}
  void waitHandlingEvents(int) override {}
  void handlePendingEvents() override {}
  int showMessageBox(const Text&, int, const std::optional<Text>&) override { return 0; }
};
struct NullPrompts final : PromptSink {
  void speakPrompt(const Text&) override {}
};

// One key after a paste: equals, a switch to hexadecimal and back, backspace.
void BM_keysOnPastedEntry(benchmark::State& state) {
  NullView view;
  NullLoop loop;
  NullPrompts prompts;
  Calculator calc(view, loop, prompts);
  CalcState start;
  start.entry = pasted(state.range(0));
  for (auto _ : state) {
    calc.setState(start);
    calc.pressKey(Key::Add);
    // Puts the pasted text back into the entry after Add while keeping the rest of the state Add
    // left, so Equals works on the long text.
    calc.setState([&] {
      CalcState s = calc.state();
      s.entry = start.entry;
      return s;
    }());
    calc.pressKey(Key::Equals);
    calc.radioClicked(Radix::Hexadecimal);
    calc.pressKey(Key::Backspace);
    calc.pressKey(Key::Digit7);
  }
  // This is counted per pasted byte, like the readers, even though each pass presses several keys.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_keysOnPastedEntry) SIZES;

}  // namespace
}  // namespace vantrel

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
