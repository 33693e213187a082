#pragma once

// The program icon's pixels at each size it is compiled in with, written
// from its PNGs when the program is built (ui/tools/icon_pixels.cpp): 32-bit
// premultiplied ARGB, one uint32_t per pixel, row by row.

#include <cstdint>
#include <span>

namespace vantrel {

struct IconPixels {
  int width;
  int height;
  const uint32_t* pixels;
};

std::span<const IconPixels> programIconPixels();

}  // namespace vantrel
