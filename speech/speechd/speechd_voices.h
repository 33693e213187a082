#pragma once

// Speech Dispatcher's voice list as a listener walks it. Its espeak-ng
// module reports every voice once more for each of espeak-ng's variants
// ("Chinese (Cantonese)+Adam"), over thirteen thousand entries for about
// 130 voices; a list read aloud item by item has to hold the voices alone.

#include <string>
#include <vector>

namespace vantrel::speechd {

// One entry of the server's list, in UTF-8 as the server gives it.
struct ServerVoice {
  std::string name;
  std::string language;
  std::string variant;  // "none" or empty for a voice itself
};

// The voices without their variants, each name once, in the server's order,
// except that espeak-ng's Mandarin voice that reads Latin letters as Pinyin
// comes before its "latin as English" one. Both hold "Chinese" in their
// names and the English one comes first, yet it says each Chinese character
// as its Pinyin spelt out in English; so the default voice rule finds the
// voice that speaks the prompts in Mandarin, as with the built-in engine.
std::vector<ServerVoice> voicesWithoutVariants(const std::vector<ServerVoice>& listed);

}  // namespace vantrel::speechd
