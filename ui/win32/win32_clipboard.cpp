#include "ui/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

namespace vantrel::win32 {
namespace {

// Held open only for one read or write; another program may be waiting.
class OpenedClipboard {
 public:
  OpenedClipboard() : open_(OpenClipboard(nullptr) != FALSE) {}
  ~OpenedClipboard() {
    if (open_)
      CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool isOpen() const { return open_; }

 private:
  bool open_;
};

}  // namespace

Text Win32Clipboard::readClipboardText() {
  OpenedClipboard clipboard;
  if (!clipboard.isOpen())
    return {};
  HANDLE data = GetClipboardData(CF_TEXT);
  if (data == nullptr)
    return {};
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  if (bytes == nullptr)
    return {};
  // Up to the first zero byte, and never past the block: another program's
  // text need not be terminated.
  const size_t size = GlobalSize(data);
  const Text text(bytes, strnlen(bytes, size));
  GlobalUnlock(data);
  return text;
}

bool Win32Clipboard::writeClipboardText(const Text& text) {
  OpenedClipboard clipboard;
  if (!clipboard.isOpen())
    return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  if (block == nullptr)
    return false;  // the clipboard stays empty
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (bytes == nullptr) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (SetClipboardData(CF_TEXT, block) == nullptr) {
    GlobalFree(block);  // still ours when the clipboard refused it
    return false;
  }
  return true;  // the clipboard owns the block now
}

}  // namespace vantrel::win32
