#pragma once

// The system clipboard as CF_TEXT: GBK bytes, since the program's ANSI code
// page is GBK (936). Only CF_TEXT is placed; the system derives the Unicode
// forms other programs ask for, and converts theirs to CF_TEXT for us.

#include "core/platform.h"

namespace vantrel::win32 {

class Win32Clipboard final : public Clipboard {
 public:
  Text readClipboardText() override;
  bool writeClipboardText(const Text& text) override;
};

}  // namespace vantrel::win32
