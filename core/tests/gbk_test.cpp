#include "core/gbk.h"

#include <gtest/gtest.h>

#include "core/phrases.h"

namespace vantrel {
namespace {

// Every program text, written in UTF-8 here, against its GBK bytes.
TEST(Phrases, AreTheGbkOfTheirCharacters) {
  const std::pair<std::string_view, const char*> table[] = {
      {phrases::kAdd, "加"},
      {phrases::kSubtract, "减"},
      {phrases::kMultiply, "乘"},
      {phrases::kDivide, "除"},
      {phrases::kBackspace, "退格"},
      {phrases::kPoint, "点"},
      {phrases::kClear, "归零"},
      {phrases::kEquals, "等于"},
      {phrases::kTimesSign, "×"},
      {phrases::kDivisionSign, "÷"},
      {phrases::kDecToHex, "十进制转十六进制"},
      {phrases::kBinToHex, "二进制转十六进制"},
      {phrases::kOctToHex, "八进制转十六进制"},
      {phrases::kDecToOct, "十进制转八进制"},
      {phrases::kHexToOct, "十六进制转八进制"},
      {phrases::kBinToOct, "二进制转八进制"},
      {phrases::kDecToBin, "十进制转二进制"},
      {phrases::kHexToBin, "十六进制转二进制"},
      {phrases::kOctToBin, "八进制转二进制"},
      {phrases::kHexToDec, "十六进制转十进制"},
      {phrases::kBinToDec, "二进制转十进制"},
      {phrases::kOctToDec, "八进制转十进制"},
      {phrases::kMainCaption, "Vantrel"},
      {phrases::kPointRefused, "存在小数点"},
      {phrases::kSpeechFailed, "发音失败，请确认语音库配置是否正确"},
      {phrases::kDefaultBoxTitle, "信息："},
      {phrases::kAboutTitle, "岚舟by:kelvor"},
      {phrases::kAboutText, "没有关于，别打我"},
      {phrases::kWindowFailed, "主窗口无法创建"},
  };
  for (const auto& [gbk, utf8] : table) {
    EXPECT_EQ(utf8ToGbk(utf8), gbk) << utf8;
    EXPECT_EQ(gbkToUtf8(gbk), utf8);
  }
}

TEST(GbkBoundary, BadBytesShowAsReplacementMarks) {
  EXPECT_EQ(gbkToUtf8("12\xBC"), "12\xEF\xBF\xBD");  // half of 加 after backspace
  EXPECT_EQ(gbkToUtf8("\xFF"
                      "a"),
            "\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(gbkToUtf8(""), "");
}

TEST(GbkBoundary, CharactersWithoutAGbkFormBecomeQuestionMarks) {
  EXPECT_EQ(utf8ToGbk("１２．５"), "\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5");
  EXPECT_EQ(utf8ToGbk("a😀b"), "a?b");
  EXPECT_EQ(utf8ToGbk("x\xC3y"), "x?y");            // invalid UTF-8
  EXPECT_EQ(utf8ToGbk("x\xF5\x80\x80y"), "x???y");  // no sequence starts with 0xF5
  EXPECT_EQ(utf8ToGbk(std::string(100000, 'z')), std::string(100000, 'z'));
}

// What becomes of characters and bytes without a GBK form, as the bytes the
// program has always produced for them; the long rows cross the converter's
// inner buffers and repeat one missing character many times.
TEST(GbkBoundary, TextWithoutAGbkFormConvertsToTheSameBytesAsAlways) {
  auto times = [](std::string_view s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
      out += s;
    return out;
  };
  const struct {
    const char* what;
    std::string utf8;
    std::string gbk;
  } table[] = {
      {"replacement marks", "\xEF\xBF\xBD\xEF\xBF\xBD", "??"},
      {"A with macron and a byte order mark, then a with macron", "\xC4\x80\xEF\xBB\xBF\xC4\x81",
       "??\xA8\xA1"},
      {"emoji between letters", "a😀中b",
       "a?\xD6\xD0"
       "b"},
      {"euro sign has a GBK form", "€", "\x80"},
      {"dashes and middle dots", "—―·・",
       "\xA1\xAA\xA8"
       "D\xA1\xA4?"},
      {"overlong zero", "\xC0\x80", "??"},
      {"surrogate half", "\xED\xA0\x80", "?"},
      {"past U+10FFFF with lead F4", "\xF4\x90\x80\x80", "?"},
      {"four bytes with lead F5", "\xF5\x90\x9D\x99", "????"},
      {"five bytes", "\xF8\x88\x80\x80\x80", "?????"},
      {"six bytes", "\xFC\x84\x80\x80\x80\x80", "??????"},
      {"cut off at the end", "1\xE4\xB8", "1??"},
      {"100,000 replacement marks", times("\xEF\xBF\xBD", 100000), std::string(100000, '?')},
      {"emoji and han, alternating", times("😀中", 50000), times("?\xD6\xD0", 50000)},
      {"bad bytes at every buffer boundary", times(std::string(4095, '7') + "\xFF", 9),
       times(std::string(4095, '7') + "?", 9)},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(utf8ToGbk(row.utf8), row.gbk);
  }
}

// Long runs of ASCII between other characters convert with their
// neighbours: in GBK the second byte of a character may be an ASCII letter.
TEST(GbkBoundary, LongAsciiRunsConvertWithTheirNeighbours) {
  const std::string letters(40, 'A');
  EXPECT_EQ(gbkToUtf8("\x81" + letters), "丄" + letters.substr(1));  // 0x81 0x41 is 丄
  EXPECT_EQ(gbkToUtf8("\xD6\xD0" + letters + "\xFF" + letters),
            "中" + letters + "\xEF\xBF\xBD" + letters);
  EXPECT_EQ(utf8ToGbk("\xE4\xB8" + letters), "??" + letters);  // 中 cut off before the run
  EXPECT_EQ(utf8ToGbk(letters + "中" + letters), letters + "\xD6\xD0" + letters);
}

}  // namespace
}  // namespace vantrel
