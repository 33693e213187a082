/*
 * Reduces the server's voice list to the voices alone. An entry named as a voice plus "+" and its
 * variant is dropped, and a repeated name keeps only its first place. The voice tagged
 * cmn-latn-pinyin is then moved to just before the one tagged cmn.
 */
#include "speech/speechd/speechd_voices.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace vantrel::speechd {
namespace {

// Example: "Afrikaans+Adam" with variant "Adam" is a variant. The length test needs at least one
// character before the "+", so a name that is only "+Adam" is kept.
bool isVariant(const ServerVoice& v) {
  if (v.variant.empty() || v.variant == "none")
    return false;
  // The module names a variant "voice+variant"; a voice of some other
  // module that merely reports a variant keeps its entry.
  return v.name.size() > v.variant.size() + 1 && v.name.ends_with("+" + v.variant);
}

bool languageIs(const ServerVoice& v, std::string_view tag) {
  // The lengths must match too, and only ASCII letters fold, so "cmn" never matches
  // "cmn-latn-pinyin".
  return std::equal(
      v.language.begin(), v.language.end(), tag.begin(), tag.end(), [](char a, char b) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
      });
}

}  // namespace

std::vector<ServerVoice> voicesWithoutVariants(const std::vector<ServerVoice>& listed) {
  std::vector<ServerVoice> voices;
  // The views point into listed's names, which outlive the loop, not into voices, whose storage
  // moves as it grows.
  std::set<std::string_view> seen;
  for (const ServerVoice& v : listed) {
    if (!isVariant(v) && seen.insert(v.name).second)
      voices.push_back(v);
  }
  const auto english = std::find_if(voices.begin(), voices.end(),
                                    [](const ServerVoice& v) { return languageIs(v, "cmn"); });
  const auto pinyin = std::find_if(voices.begin(), voices.end(), [](const ServerVoice& v) {
    return languageIs(v, "cmn-latn-pinyin");
  });
  if (english != voices.end() && pinyin != voices.end() && english < pinyin)
    std::rotate(english, pinyin, pinyin + 1);
  return voices;
}

}  // namespace vantrel::speechd
