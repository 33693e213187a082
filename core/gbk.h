#pragma once

// The one boundary between the core's GBK bytes and the UTF-8 of widgets,
// the clipboard and speech engines.

#include <string>
#include <string_view>

#include "core/text.h"

namespace vantrel {

// Invalid or cut-off sequences (half a character after backspace) become
// U+FFFD, one per bad byte; the state keeps the bytes themselves.
std::string gbkToUtf8(std::string_view gbk);
// A character with no GBK form becomes "?"; invalid UTF-8 bytes too.
Text utf8ToGbk(std::string_view utf8);

}  // namespace vantrel
