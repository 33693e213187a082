#include "core/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/utf8.h"

namespace vantrel {
namespace {

constexpr size_t kIconvFailed = static_cast<size_t>(-1);

// One iconv descriptor per conversion, opened for the call and closed again.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok())
      iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // One iconv call; false when it stopped at a sequence it cannot take
  // (EILSEQ, or EINVAL for one cut off at the end) rather than at the end of
  // the input or of the output space.
  bool step(char*& src, size_t& srcLeft, char*& dst, size_t& dstLeft) {
    return iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != kIconvFailed || errno == E2BIG;
  }

  // Converts in onto out, calling onBad(out) and skipping `skip(in)` bytes at
  // each sequence iconv cannot take.
  template <typename OnBad, typename Skip>
  void run(std::string_view in, std::string& out, OnBad onBad, Skip skip) {
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const bool good = step(src, srcLeft, dst, dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (good)
        continue;
      onBad(out);
      const size_t n = std::min(srcLeft, skip(std::string_view(src, srcLeft)));
      src += n;
      srcLeft -= n;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
  }

 private:
  iconv_t cd_;
};

// UTF-8 to GBK in two single-step conversions, through glibc's own
// character form (WCHAR_T): UTF-8 to characters, then characters to GBK.
//
// One UTF-8 to GBK descriptor would do the same, but glibc chains two steps
// inside it, and at every character the second step cannot take it decodes
// the first step's whole buffer again to find where in the input it stopped:
// some 15 µs a character, seconds for a pasted text of emoji. Two
// descriptors fail exactly where they stop, and a character already found to
// have no GBK form becomes "?" before it reaches the encoder again, so the
// time grows with the length of the text whatever its characters.
//
// The bytes are those of the one-descriptor conversion: the same decoder
// rejects the same invalid UTF-8, the same encoder the same characters.
class Utf8ToGbk {
 public:
  Utf8ToGbk() : decode_("WCHAR_T", "UTF-8"), encode_("GBK", "WCHAR_T") {}
  bool ok() const { return decode_.ok() && encode_.ok(); }

  void run(std::string_view utf8, Text& out) {
    char* src = const_cast<char*>(utf8.data());
    size_t srcLeft = utf8.size();
    while (srcLeft > 0) {
      // One slot stays free for the "?" of a sequence the decoder stops at.
      char* dst = reinterpret_cast<char*>(chars_.data());
      size_t dstLeft = (chars_.size() - 1) * sizeof(wchar_t);
      const bool good = decode_.step(src, srcLeft, dst, dstLeft);
      size_t count =
          static_cast<size_t>(dst - reinterpret_cast<char*>(chars_.data())) / sizeof(wchar_t);
      if (!good) {
        chars_[count++] = L'?';
        const size_t n = std::min(srcLeft, utf8SequenceLength(std::string_view(src, srcLeft)));
        src += n;
        srcLeft -= n;
      }
      encode(count, out);
    }
  }

 private:
  static constexpr char32_t kCodeSpace = 0x110000;
  static constexpr char32_t kBeyondLeadF4 = 0x140000;

  // Encodes chars_[0, count) onto out.
  void encode(size_t count, Text& out) {
    if (!noGbkForm_.empty()) {
      for (size_t i = 0; i < count; ++i) {
        if (knownWithoutGbkForm(chars_[i]))
          chars_[i] = L'?';
      }
    }
    char* src = reinterpret_cast<char*>(chars_.data());
    size_t srcLeft = count * sizeof(wchar_t);
    char buffer[8192];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const bool good = encode_.step(src, srcLeft, dst, dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (good)
        continue;
      wchar_t c;
      std::copy_n(src, sizeof c, reinterpret_cast<char*>(&c));
      rememberWithoutGbkForm(c);
      out.append(questionMarksFor(c), '?');
      src += sizeof c;
      srcLeft -= sizeof c;
    }
  }

  // One "?" for a character, except past U+13FFFF: glibc also decodes the
  // old long forms, four bytes with the leads F5 to F7 and five or six bytes
  // with F8 to FD, which are no UTF-8 at all. utf8SequenceLength takes each of
  // their bytes as a bad byte of its own, one "?" each.
  static size_t questionMarksFor(wchar_t c) {
    const auto code = static_cast<char32_t>(c);
    if (code < kBeyondLeadF4)
      return 1;
    return code < 0x200000 ? 4 : code < 0x4000000 ? 5 : 6;
  }

  bool knownWithoutGbkForm(wchar_t c) const {
    const auto code = static_cast<char32_t>(c);
    return code < kCodeSpace && noGbkForm_[code];
  }
  void rememberWithoutGbkForm(wchar_t c) {
    const auto code = static_cast<char32_t>(c);
    if (code >= kCodeSpace)
      return;
    if (noGbkForm_.empty())
      noGbkForm_.resize(kCodeSpace);
    noGbkForm_[code] = true;
  }

  Converter decode_;
  Converter encode_;
  std::vector<wchar_t> chars_ = std::vector<wchar_t>(4096);
  std::vector<bool> noGbkForm_;  // by code point; empty until the first one
};

// Length of the run of ASCII bytes (below 0x80) that starts s.
size_t asciiRun(std::string_view s) {
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, sizeof word);
    if (word & 0x8080808080808080u)
      break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
    ++i;
  return i;
}

// ASCII is the same bytes in UTF-8 and GBK, so a long run of it is copied as
// it is (a pasted number of megabytes is mostly such a run) and only the
// spans between the runs go to convert(span, out). A span ends at an ASCII
// byte or at the end of in, never inside a character: no UTF-8 sequence
// holds an ASCII byte, and in GBK, where the second byte of a character may
// be one (0x40 to 0x7E), the first ASCII byte after a byte of 0x80 or above
// stays with the span.
template <typename Convert>
std::string copyingAsciiRuns(std::string_view in, bool secondBytesMayBeAscii, Convert convert) {
  constexpr size_t kLongRun = 32;
  std::string out;
  out.reserve(in.size());
  size_t spanStart = 0;
  size_t i = 0;
  while (i < in.size()) {
    if (static_cast<unsigned char>(in[i]) >= 0x80) {
      ++i;
      continue;
    }
    const size_t end = i + asciiRun(in.substr(i));
    const size_t from = secondBytesMayBeAscii && i > 0 ? i + 1 : i;
    if (end >= from + kLongRun) {
      if (from > spanStart)
        convert(in.substr(spanStart, from - spanStart), out);
      out.append(in.substr(from, end - from));
      spanStart = end;
    }
    i = end;
  }
  if (spanStart < in.size())
    convert(in.substr(spanStart), out);
  return out;
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
  Converter c("UTF-8", "GBK");
  if (!c.ok())
    return std::string(gbk);
  return copyingAsciiRuns(gbk, true, [&c](std::string_view span, std::string& out) {
    c.run(
        span, out, [](std::string& o) { o += "\xEF\xBF\xBD"; },
        [](std::string_view) { return size_t{1}; });
  });
}

Text utf8ToGbk(std::string_view utf8) {
  if (Utf8ToGbk two; two.ok()) {
    return copyingAsciiRuns(utf8, false,
                            [&two](std::string_view span, Text& out) { two.run(span, out); });
  }
  // A C library without a character form of its own: the one-descriptor way.
  Converter c("GBK", "UTF-8");
  if (!c.ok())
    return Text(utf8);
  Text out;
  c.run(
      utf8, out, [](std::string& o) { o += '?'; }, utf8SequenceLength);
  return out;
}

}  // namespace vantrel
