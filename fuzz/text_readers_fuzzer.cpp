// Any byte string through every reader, writer round trip and key operation
// that takes a text: none may crash, hang or break an invariant below.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/gbk.h"
#include "core/number.h"
#include "core/radix_text.h"
#include "core/text.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view t(reinterpret_cast<const char*>(data), size);

  const double x = textToNumber(t);
  const Text written = numberToText(x);
  // 13 significant digits read back must be within rounding of the value.
  if (std::isfinite(x) && x != 0.0) {
    const double back = textToNumber(written);
    if (std::fabs(back - x) > std::fabs(x) * 1e-12)
      std::abort();
  }
  (void)textToInt(t);

  // The writers' texts read back to the same 32-bit value.
  const int32_t b = binaryTextToInt(t);
  if (binaryTextToInt(intToBinaryText(b)) != b)
    std::abort();
  const int32_t o = octalTextToInt(t);
  if (octalTextToInt(longToOctalText(o)) != o)
    std::abort();
  const int32_t h = hexTextToInt(t);
  if (hexTextToInt(longToHexText(h)) != h)
    std::abort();

  (void)stripLeadingZeros(t);
  (void)findText(t, ".");
  (void)findText("0123456789ABCDEF", textLeft(t, 1), 1, true);
  const std::string utf8 = gbkToUtf8(t);
  (void)utf8ToGbk(utf8);
  (void)utf8ToGbk(t);
  return 0;
}
