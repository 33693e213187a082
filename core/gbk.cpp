#include "core/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "core/utf8.h"

namespace vantrel {
namespace {

// One iconv descriptor per conversion, opened for the call and closed again:
// conversions happen on user actions, not in loops.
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

  // Converts in, calling onBad(out) and skipping `skip(in)` bytes at each
  // sequence iconv cannot take.
  template <typename OnBad, typename Skip>
  std::string run(std::string_view in, OnBad onBad, Skip skip) {
    std::string out;
    out.reserve(in.size() * 3 / 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[4096];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (rc != static_cast<size_t>(-1) || errno == E2BIG)
        continue;
      // EILSEQ or EINVAL: a sequence that does not convert, or one cut off at the end.
      onBad(out);
      const size_t n = std::min(srcLeft, skip(std::string_view(src, srcLeft)));
      src += n;
      srcLeft -= n;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
  Converter c("UTF-8", "GBK");
  if (!c.ok())
    return std::string(gbk);
  return c.run(
      gbk, [](std::string& out) { out += "\xEF\xBF\xBD"; },
      [](std::string_view) { return size_t{1}; });
}

Text utf8ToGbk(std::string_view utf8) {
  Converter c("GBK", "UTF-8");
  if (!c.ok())
    return Text(utf8);
  return c.run(
      utf8, [](std::string& out) { out += '?'; }, utf8SequenceLength);
}

}  // namespace vantrel
