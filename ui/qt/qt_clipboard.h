#pragma once

// The X clipboard as plain text: Unicode outside, GBK inside.

#include "core/platform.h"

namespace vantrel {

class QtClipboard final : public Clipboard {
 public:
  Text readClipboardText() override;
  bool writeClipboardText(const Text& text) override;
};

}  // namespace vantrel
