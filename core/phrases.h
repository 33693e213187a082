#pragma once

// The program's own Chinese texts, as the GBK bytes the core works in. Each
// literal carries its characters in the comment beside it; the table in
// tests/phrases_test.cpp converts every one from UTF-8 to prove the bytes.

#include <string_view>

namespace vantrel::phrases {

inline constexpr std::string_view kAdd = "\xBC\xD3";                // 加
inline constexpr std::string_view kSubtract = "\xBC\xF5";           // 减
inline constexpr std::string_view kMultiply = "\xB3\xCB";           // 乘
inline constexpr std::string_view kDivide = "\xB3\xFD";             // 除
inline constexpr std::string_view kBackspace = "\xCD\xCB\xB8\xF1";  // 退格
inline constexpr std::string_view kPoint = "\xB5\xE3";              // 点
inline constexpr std::string_view kClear = "\xB9\xE9\xC1\xE3";      // 归零
inline constexpr std::string_view kEquals = "\xB5\xC8\xD3\xDA";     // 等于

// Operator symbols shown beside the upper display line.
inline constexpr std::string_view kTimesSign = "\xA1\xC1";     // ×
inline constexpr std::string_view kDivisionSign = "\xA1\xC2";  // ÷

// Radix switches, source to target.
inline constexpr std::string_view kDecToHex =
    "\xCA\xAE\xBD\xF8\xD6\xC6\xD7\xAA\xCA\xAE\xC1\xF9\xBD\xF8\xD6\xC6";  // 十进制转十六进制
inline constexpr std::string_view kBinToHex =
    "\xB6\xFE\xBD\xF8\xD6\xC6\xD7\xAA\xCA\xAE\xC1\xF9\xBD\xF8\xD6\xC6";  // 二进制转十六进制
inline constexpr std::string_view kOctToHex =
    "\xB0\xCB\xBD\xF8\xD6\xC6\xD7\xAA\xCA\xAE\xC1\xF9\xBD\xF8\xD6\xC6";  // 八进制转十六进制
inline constexpr std::string_view kDecToOct =
    "\xCA\xAE\xBD\xF8\xD6\xC6\xD7\xAA\xB0\xCB\xBD\xF8\xD6\xC6";  // 十进制转八进制
inline constexpr std::string_view kHexToOct =
    "\xCA\xAE\xC1\xF9\xBD\xF8\xD6\xC6\xD7\xAA\xB0\xCB\xBD\xF8\xD6\xC6";  // 十六进制转八进制
inline constexpr std::string_view kBinToOct =
    "\xB6\xFE\xBD\xF8\xD6\xC6\xD7\xAA\xB0\xCB\xBD\xF8\xD6\xC6";  // 二进制转八进制
inline constexpr std::string_view kDecToBin =
    "\xCA\xAE\xBD\xF8\xD6\xC6\xD7\xAA\xB6\xFE\xBD\xF8\xD6\xC6";  // 十进制转二进制
inline constexpr std::string_view kHexToBin =
    "\xCA\xAE\xC1\xF9\xBD\xF8\xD6\xC6\xD7\xAA\xB6\xFE\xBD\xF8\xD6\xC6";  // 十六进制转二进制
inline constexpr std::string_view kOctToBin =
    "\xB0\xCB\xBD\xF8\xD6\xC6\xD7\xAA\xB6\xFE\xBD\xF8\xD6\xC6";  // 八进制转二进制
inline constexpr std::string_view kHexToDec =
    "\xCA\xAE\xC1\xF9\xBD\xF8\xD6\xC6\xD7\xAA\xCA\xAE\xBD\xF8\xD6\xC6";  // 十六进制转十进制
inline constexpr std::string_view kBinToDec =
    "\xB6\xFE\xBD\xF8\xD6\xC6\xD7\xAA\xCA\xAE\xBD\xF8\xD6\xC6";  // 二进制转十进制
inline constexpr std::string_view kOctToDec =
    "\xB0\xCB\xBD\xF8\xD6\xC6\xD7\xAA\xCA\xAE\xBD\xF8\xD6\xC6";  // 八进制转十进制

// Window captions and messages.
inline constexpr std::string_view kMainCaption = "Vantrel";
inline constexpr std::string_view kPointRefused =
    "\xB4\xE6\xD4\xDA\xD0\xA1\xCA\xFD\xB5\xE3";  // 存在小数点
inline constexpr std::string_view kSpeechFailed =
    "\xB7\xA2\xD2\xF4\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xC8\xB7\xC8\xCF"
    "\xD3\xEF\xD2\xF4\xBF\xE2\xC5\xE4\xD6\xC3\xCA\xC7\xB7\xF1\xD5\xFD\xC8\xB7";  // 发音失败，请确认语音库配置是否正确
inline constexpr std::string_view kDefaultBoxTitle = "\xD0\xC5\xCF\xA2\xA3\xBA";  // 信息：
inline constexpr std::string_view kAboutTitle =
    "\xE1\xB0\xD6\xDB"
    "by:kelvor";  // 岚舟by:kelvor
inline constexpr std::string_view kWindowFailed =
    "\xD6\xF7\xB4\xB0\xBF\xDA\xCE\xDE\xB7\xA8\xB4\xB4\xBD\xA8";  // 主窗口无法创建
inline constexpr std::string_view kAboutText =
    "\xC3\xBB\xD3\xD0\xB9\xD8\xD3\xDA\xA3\xAC\xB1\xF0\xB4\xF2\xCE\xD2";  // 没有关于，别打我

}  // namespace vantrel::phrases
