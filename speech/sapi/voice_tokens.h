#pragma once

// How the SAPI engine walks the installed voices, apart from COM: the
// enumeration, naming and selection rules run against these small interfaces,
// which the engine implements with SAPI's token objects and the tests with
// fakes. Nothing here includes a Windows header.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace vantrel::sapi {

// One installed voice, as a token of the voices category.
class VoiceToken {
 public:
  enum class Read : uint8_t { Ok, NotFound, Failed };
  virtual ~VoiceToken() = default;
  // The token's string value of valueName (nullopt: its default value),
  // converted to GBK into out. NotFound is SAPI's SPERR_NOT_FOUND.
  virtual Read readString(const std::optional<std::string>& valueName, Text& out) = 0;
  // The string value name of the token's Attributes key ("Language",
  // "Gender"), converted to GBK into out.
  virtual Read readAttribute(const std::string& name, Text& out) = 0;
  // Makes this the voice that speaks (ISpVoice::SetVoice); true on success.
  virtual bool makeCurrent() = 0;
};

// One walk over the voices, in the platform's order.
class VoiceEnumeration {
 public:
  virtual ~VoiceEnumeration() = default;
  // The next voice; nullptr once the enumeration yields anything but plain
  // success.
  virtual std::unique_ptr<VoiceToken> next() = 0;
};

class VoiceCatalogue {
 public:
  virtual ~VoiceCatalogue() = default;
  // A fresh walk; nullptr when the category cannot be opened, the enumeration
  // call returns anything but plain success, or the count cannot be read.
  virtual std::unique_ptr<VoiceEnumeration> enumerate() = 0;
  // The user's interface language id, asked afresh for every voice named.
  virtual uint16_t userUiLanguage() = 0;
};

// The value name a voice's description in language id has: the id in
// upper-case hexadecimal without leading zeros (0x804 gives "804").
std::string languageValueName(uint16_t languageId);

// The voice's description in the user's interface language, or its default
// description where it has none in that language; nullopt when unreadable.
std::optional<Text> readVoiceName(VoiceCatalogue& catalogue, VoiceToken& token);

// One name per voice in enumeration order, "" for an unreadable one; empty
// when the voices cannot be enumerated.
std::vector<Text> listVoiceNames(VoiceCatalogue& catalogue);

// Switches to the first voice whose readable name equals name byte for byte.
// False when none does, the switch fails, or the voices cannot be enumerated.
bool selectVoiceByName(VoiceCatalogue& catalogue, const Text& name);

// Whether a voice's Language attribute, language ids in hexadecimal separated
// by semicolons ("804", "804;409"), names a Chinese language: any id whose
// primary language is Chinese (0x04), so 804 (China), 404 (Taiwan), C04
// (Hong Kong), 1004 (Singapore) and 1404 (Macao) alike.
bool namesChineseLanguage(std::string_view languages);

// Whether some installed voice speaks Chinese by its Language attribute;
// nullopt when the voices cannot be enumerated. A voice whose attribute
// cannot be read counts as not Chinese.
std::optional<bool> anyChineseVoice(VoiceCatalogue& catalogue);

// The first voice whose name has "chinese" (any letter case) or "中文"
// becomes the voice; the walk stops there whether or not the switch worked.
// Without such a voice the platform's default voice stays.
void chooseDefaultVoice(VoiceCatalogue& catalogue);

}  // namespace vantrel::sapi
