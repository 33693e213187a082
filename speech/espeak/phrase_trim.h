#pragma once

// What of a phrase's audio is played. espeak-ng starts most phrases with
// about 35 ms of silence and ends each with the 300 ms pause of a sentence's
// end. Before the first sound the silence is dropped, but for a few
// milliseconds in front of it so its onset is not cut; after the last sound
// it becomes a short gap, long enough to hear phrases apart and short enough
// that speech keeps up with fast typing. Quiet within a phrase (up to about
// 40 ms between syllables) is played as it is.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vantrel::espeak {

class PhraseTrim {
 public:
  // Samples this quiet or quieter count as silence.
  static constexpr int kSilence = 64;
  static constexpr int kLeadInMs = 2;
  static constexpr int kGapMs = 60;

  // Receives what is to be played, in order; false stops the phrase.
  using Send = std::function<bool(std::span<const int16_t>)>;

  PhraseTrim(int sampleRate, Send send);

  // The next piece of the phrase as espeak-ng makes it. Sound goes on at
  // once, whatever the phrase's length, so the first piece plays while the
  // rest is still being made; silence after a sound is held back until more
  // sound shows that it lies within the phrase. False when send refused.
  bool add(std::span<const int16_t> samples);
  // After the last piece: the gap, when anything sounded at all.
  bool finish();
  // Whether the phrase's first sound has come.
  bool sounding() const { return sounding_; }

 private:
  bool send(std::span<const int16_t> samples);

  int rate_;
  Send send_;
  bool sounding_ = false;
  std::vector<int16_t> quiet_;
};

}  // namespace vantrel::espeak
