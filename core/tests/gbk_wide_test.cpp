/*
 * Checks that gbkToWide and wideToGbk turn GBK byte text and wide strings into each other, and
 * that a wide character with no GBK form becomes a question mark.
 */
#include "core/gbk_wide.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(GbkWide, ConvertsBothWays) {
  const std::pair<Text, std::wstring> table[] = {
      {"", L""},
      {"0", L"0"},
      {"a b\r\n..", L"a b\r\n.."},
      {"\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},                              // 中文
      {"\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", L"\uFF11\uFF12\uFF0E\uFF15"},  // １２．５
      {"\xA1\xFB\xA1\xC2\xA1\xC1", L"\u2190\u00F7\u00D7"},                // ←÷×
  };
  // Each row is checked in both directions, so a conversion that works only one way fails here.
  for (const auto& [gbk, wide] : table) {
    EXPECT_EQ(gbkToWide(gbk), wide) << gbk;
    EXPECT_EQ(wideToGbk(wide), gbk) << gbk;
  }
}

TEST(GbkWide, CharacterWithoutGbkFormBecomesQuestionMark) {
  EXPECT_EQ(wideToGbk(L"1\u0E012"), "1?2");  // a Thai letter
}

}  // namespace
}  // namespace vantrel
