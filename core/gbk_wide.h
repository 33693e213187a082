#pragma once

// The GBK boundary on Windows, where every text reaches the windows, message
// boxes and the clipboard as UTF-16 through the wide (…W) functions, so that
// the Chinese shows whatever the system's ANSI code page is.
//
// Both directions are code page 936's own conversions, the ones a Simplified
// Chinese Windows applies to the texts of the ANSI (…A) functions: there the
// program shows and reads exactly what it would through those, down to a
// half character left by backspace.

#include <string>
#include <string_view>

#include "core/text.h"

namespace vantrel {

std::wstring gbkToWide(std::string_view gbk);
// A character with no GBK form becomes "?".
Text wideToGbk(std::wstring_view wide);

}  // namespace vantrel
