#include "ui/qt/program_icon.h"

#include <QImage>
#include <QPixmap>

#include "ui/qt/program_icon_pixels.h"

namespace vantrel {

QIcon programIcon() {
  QIcon icon;
  for (const IconPixels& size : programIconPixels()) {
    // The image only borrows the compiled-in pixels; the pixmap keeps them.
    const QImage image(reinterpret_cast<const uchar*>(size.pixels), size.width, size.height,
                       size.width * 4, QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace vantrel
