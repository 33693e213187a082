#pragma once

// The system clipboard, holding the entry both as CF_TEXT, its GBK bytes as
// they are, and as CF_UNICODETEXT, so that other programs read the same
// characters whatever the system's ANSI code page is.

#include "core/platform.h"

namespace vantrel::win32 {

class Win32Clipboard final : public Clipboard {
 public:
  Text readClipboardText() override;
  bool writeClipboardText(const Text& text) override;
};

}  // namespace vantrel::win32
