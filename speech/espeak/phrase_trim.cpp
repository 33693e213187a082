/*
 * Trims the audio of one phrase as it arrives: before the first sound, add() drops silence but for
 * a short lead-in; it sends sound at once; it holds silence after a sound in quiet_ until more
 * sound shows it lies inside the phrase. finish() then cuts or pads the held silence to the gap.
 */
#include "speech/espeak/phrase_trim.h"

#include <algorithm>
#include <cstdlib>

namespace vantrel::espeak {
namespace {

bool isSound(int16_t sample) {
  return std::abs(sample) > PhraseTrim::kSilence;
}

}  // namespace

PhraseTrim::PhraseTrim(int sampleRate, Send send) : rate_(sampleRate), send_(std::move(send)) {}

bool PhraseTrim::send(std::span<const int16_t> samples) {
  return samples.empty() || send_(samples);
}

bool PhraseTrim::add(std::span<const int16_t> samples) {
  if (!sounding_) {
    const auto first = std::find_if(samples.begin(), samples.end(), isSound);
    if (first == samples.end())
      return true;
    sounding_ = true;
    const auto skip = static_cast<size_t>(first - samples.begin());
    // Example: at 22050 Hz the lead-in is 44 samples, so a first sound at sample 800 starts the
    // span at 756; a sound within the first 44 samples keeps the whole piece.
    const auto leadIn = static_cast<size_t>(rate_ * kLeadInMs / 1000);
    samples = samples.subspan(skip > leadIn ? skip - leadIn : 0);
  }
  const auto last = std::find_if(samples.rbegin(), samples.rend(), isSound);
  if (last == samples.rend()) {
    quiet_.insert(quiet_.end(), samples.begin(), samples.end());
    return true;
  }
  // Counts the samples up to and including the last sound.
  const auto through = static_cast<size_t>(samples.rend() - last);
  if (!send(quiet_) || !send(samples.first(through)))
    return false;
  quiet_.assign(samples.begin() + static_cast<ptrdiff_t>(through), samples.end());
  return true;
}

bool PhraseTrim::finish() {
  if (!sounding_)
    return true;
  // Held silence longer than the gap is cut to it; shorter silence is padded with zeros.
  quiet_.resize(static_cast<size_t>(rate_ * kGapMs / 1000), 0);
  return send(quiet_);
}

}  // namespace vantrel::espeak
