#include "ui/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "ui/qt/qt_text.h"

namespace vantrel {

Text QtClipboard::readClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
  if (data == nullptr || !data->hasText())
    return {};
  // A text ends at its first zero byte, cut before the conversion so that
  // whatever follows it costs nothing; a character without a GBK form
  // becomes "?".
  QString text = data->text();
  if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
    text.truncate(nul);
  return fromQString(text);
}

bool QtClipboard::writeClipboardText(const Text& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr)
    return false;
  clipboard->setText(toQString(text), QClipboard::Clipboard);
  return true;
}

}  // namespace vantrel
