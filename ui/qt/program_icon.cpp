#include "ui/qt/program_icon.h"

namespace vantrel {

QIcon programIcon() {
  QIcon icon;
  for (const char* size : {"64", "128"})
    icon.addFile(QStringLiteral(":/vantrel/icon-%1.png").arg(QLatin1StringView(size)));
  return icon;
}

}  // namespace vantrel
