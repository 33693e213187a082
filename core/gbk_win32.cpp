// The GBK boundary on Windows, where the C library has no iconv: code page
// 936 through the system's own converters. It behaves as the iconv build
// does, one character at a time, so that a bad byte costs one replacement and
// the rest of the text still converts.

#include <windows.h>

#include "core/gbk.h"
#include "core/gbk_wide.h"
#include "core/utf8.h"

namespace vantrel {
namespace {

constexpr UINT kGbkCodePage = 936;

// The UTF-16 of one multibyte character, or 0 units when it does not convert.
int toWide(UINT codePage, std::string_view bytes, wchar_t (&out)[2]) {
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                             static_cast<int>(bytes.size()), out, 2);
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2 + 8);
  for (size_t i = 0; i < gbk.size();) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // GBK's first bytes are 0x81-0xFE; code page 936's single-byte 0x80 (the
    // euro sign) is not GBK, and a first byte at the very end is cut off.
    wchar_t wide[2];
    const int units = (b >= 0x81 && b <= 0xFE && i + 1 < gbk.size())
                          ? toWide(kGbkCodePage, gbk.substr(i, 2), wide)
                          : 0;
    if (units != 1) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    char utf8[4];
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, 1, utf8, sizeof utf8, nullptr, nullptr);
    out.append(utf8, static_cast<size_t>(n > 0 ? n : 0));
    i += 2;
  }
  return out;
}

Text utf8ToGbk(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    const size_t n = utf8SequenceLength(utf8.substr(i));
    i += n;
    wchar_t wide[2];
    const int units = n > 1 ? toWide(CP_UTF8, utf8.substr(i - n, n), wide) : 0;
    char gbk[4];
    BOOL usedDefault = FALSE;
    const int m = units > 0 ? WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, units,
                                                  gbk, sizeof gbk, "?", &usedDefault)
                            : 0;
    if (m <= 0 || usedDefault) {
      out += '?';
    } else {
      out.append(gbk, static_cast<size_t>(m));
    }
  }
  return out;
}

std::wstring gbkToWide(std::string_view gbk) {
  if (gbk.empty())
    return {};
  const int size = static_cast<int>(gbk.size());
  // No flags: as the system converts the texts of the …A functions.
  const int n = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, out.data(), n);
  return out;
}

Text wideToGbk(std::wstring_view wide) {
  if (wide.empty())
    return {};
  const int size = static_cast<int>(wide.size());
  const int n =
      WideCharToMultiByte(kGbkCodePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  Text out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(kGbkCodePage, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace vantrel
