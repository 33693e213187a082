/*
 * Reads voice names and picks voices through a VoiceCatalogue, which hands out an enumeration of
 * VoiceTokens. Each function calls enumerate afresh and walks the tokens in order. Names come from
 * readVoiceName, which first reads the value named after the user UI language in hex and falls
 * back to the default value only when that read is NotFound. Selecting calls makeCurrent on the
 * first matching token and stops there.
 */
#include "speech/sapi/voice_tokens.h"

#include <algorithm>
#include <charconv>

#include "speech/speech_engine.h"

namespace vantrel::sapi {

// Hex digits are built most significant first with no padding. For example, 0x0804 inserts 4, then
// 0, then 8 at the front, giving "804". The do-while gives "0" for 0.
std::string languageValueName(uint16_t languageId) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string out;
  unsigned v = languageId;
  do {
    out.insert(out.begin(), kDigits[v % 16]);
    v /= 16;
  } while (v != 0);
  return out;
}

std::optional<Text> readVoiceName(VoiceCatalogue& catalogue, VoiceToken& token) {
  Text name;
  // The UI language is asked for again on every call, so once per token in a walk.
  VoiceToken::Read read = token.readString(languageValueName(catalogue.userUiLanguage()), name);
  if (read == VoiceToken::Read::NotFound)
    read = token.readString(std::nullopt, name);
  // A Failed result from either read, or NotFound from the default value, gives no name.
  if (read != VoiceToken::Read::Ok)
    return std::nullopt;
  return name;
}

std::vector<Text> listVoiceNames(VoiceCatalogue& catalogue) {
  std::vector<Text> names;
  auto voices = catalogue.enumerate();
  if (!voices)
    return names;
  while (auto token = voices->next())
    names.push_back(readVoiceName(catalogue, *token).value_or(Text()));
  return names;
}

bool selectVoiceByName(VoiceCatalogue& catalogue, const Text& name) {
  auto voices = catalogue.enumerate();
  if (!voices)
    return false;
  while (auto token = voices->next()) {
    const std::optional<Text> voiceName = readVoiceName(catalogue, *token);
    // The comparison is exact; a voice with no readable name never matches, not even an empty
    // name.
    if (voiceName && *voiceName == name)
      return token->makeCurrent();
  }
  return false;
}

bool namesChineseLanguage(std::string_view languages) {
  constexpr unsigned kPrimaryLanguageMask = 0x3FF;
  constexpr unsigned kChinese = 0x04;
  while (!languages.empty()) {
    // find gives npos when no ';' is left, and min turns that into the whole remaining text.
    const size_t end = std::min(languages.find(';'), languages.size());
    std::string_view id = languages.substr(0, end);
    // end + 1 skips the ';', and the min keeps the last id from running past the end.
    languages.remove_prefix(std::min(end + 1, languages.size()));
    while (!id.empty() && id.front() == ' ')
      id.remove_prefix(1);
    while (!id.empty() && id.back() == ' ')
      id.remove_suffix(1);
    unsigned value = 0;
    const auto [rest, error] = std::from_chars(id.data(), id.data() + id.size(), value, 16);
    // The whole trimmed id must parse as hex. For "409;4090", 0x409 & 0x3FF = 0x009 and 0x4090 &
    // 0x3FF = 0x090, so both miss.
    if (!id.empty() && error == std::errc() && rest == id.data() + id.size() &&
        (value & kPrimaryLanguageMask) == kChinese)
      return true;
  }
  return false;
}

std::optional<bool> anyChineseVoice(VoiceCatalogue& catalogue) {
  auto voices = catalogue.enumerate();
  if (!voices)
    return std::nullopt;
  while (auto token = voices->next()) {
    Text languages;
    // A token without a readable Language attribute is skipped rather than treated as a failure.
    if (token->readAttribute("Language", languages) == VoiceToken::Read::Ok &&
        namesChineseLanguage(languages))
      return true;
  }
  return false;
}

void chooseDefaultVoice(VoiceCatalogue& catalogue) {
  auto voices = catalogue.enumerate();
  if (!voices)
    return;
  while (auto token = voices->next()) {
    const std::optional<Text> voiceName = readVoiceName(catalogue, *token);
    // The same rule as every engine's default choice, asked one name at a time.
    if (voiceName && chooseDefaultVoiceIndex({*voiceName})) {
      (void)token->makeCurrent();
      // The walk ends at the first match whatever makeCurrent returned.
      return;
    }
  }
}

}  // namespace vantrel::sapi
