#include "core/text.h"
#include "speech/speech_engine.h"

namespace vantrel {
namespace {

// ASCII letters to lower case; a two-byte character is kept whole, even when
// its second byte happens to lie in the ASCII letter range.
Text foldAsciiLetters(std::string_view name) {
  Text out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b >= 0x80) {
      ++i;
    } else if (b >= 'A' && b <= 'Z') {
      out[i] = static_cast<char>(b - 'A' + 'a');
    }
  }
  return out;
}

}  // namespace

std::optional<size_t> chooseDefaultVoiceIndex(const std::vector<Text>& names) {
  constexpr std::string_view kChinese = "\xD6\xD0\xCE\xC4";  // 中文
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty())
      continue;
    const Text folded = foldAsciiLetters(names[i]);
    if (findText(folded, "chinese") != -1 || findText(folded, kChinese) != -1)
      return i;
  }
  return std::nullopt;
}

}  // namespace vantrel
