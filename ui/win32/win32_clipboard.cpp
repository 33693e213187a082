#include "ui/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

#include "core/gbk_wide.h"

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

// The clipboard's text in format, up to its first zero, or nothing when it
// holds none. Never read past the block: another program's text need not
// be terminated.
template <typename Char>
std::optional<std::basic_string<Char>> textIn(UINT format) {
  HANDLE data = GetClipboardData(format);
  if (data == nullptr)
    return std::nullopt;
  const auto* chars = static_cast<const Char*>(GlobalLock(data));
  if (chars == nullptr)
    return std::nullopt;
  const size_t size = GlobalSize(data) / sizeof(Char);
  size_t length = 0;
  while (length < size && chars[length] != 0)
    ++length;
  std::basic_string<Char> text(chars, length);
  GlobalUnlock(data);
  return text;
}

// Hands length characters and a zero to the clipboard as format. False when
// the memory cannot be had or the clipboard refuses it.
template <typename Char>
bool place(UINT format, const Char* chars, size_t length) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (length + 1) * sizeof(Char));
  if (block == nullptr)
    return false;
  auto* target = static_cast<Char*>(GlobalLock(block));
  if (target == nullptr) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(target, chars, length * sizeof(Char));  // the zero is there already
  GlobalUnlock(block);
  if (SetClipboardData(format, block) == nullptr) {
    GlobalFree(block);  // still ours when the clipboard refused it
    return false;
  }
  return true;  // the clipboard owns the block now
}

}  // namespace

Text Win32Clipboard::readClipboardText() {
  OpenedClipboard clipboard;
  if (!clipboard.isOpen())
    return {};
  // The Unicode text says which characters the other program meant, in
  // whatever code page it runs. The GBK bytes, where they are those very
  // characters, are taken as they are: a text this program copied comes
  // back byte for byte, a half character left by backspace included.
  const std::optional<std::wstring> wide = textIn<wchar_t>(CF_UNICODETEXT);
  const std::optional<Text> bytes = textIn<char>(CF_TEXT);
  if (wide && !(bytes && gbkToWide(*bytes) == *wide))
    return wideToGbk(*wide);
  return bytes.value_or(Text());
}

bool Win32Clipboard::writeClipboardText(const Text& text) {
  OpenedClipboard clipboard;
  if (!clipboard.isOpen())
    return false;
  EmptyClipboard();
  if (!place(CF_TEXT, text.c_str(), text.size()))
    return false;  // the clipboard stays empty
  // Without it the system would derive the Unicode text from the GBK bytes
  // in its own code page, which garbles them unless that is GBK.
  const std::wstring wide = gbkToWide(text);
  place(CF_UNICODETEXT, wide.c_str(), wide.size());
  return true;
}

}  // namespace vantrel::win32
