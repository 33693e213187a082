#pragma once

// Where the calculator's GBK texts meet Qt's strings. The conversion itself
// is core/gbk.h; these only change the string type.

#include <QString>
#include <string_view>

#include "core/gbk.h"

namespace vantrel {

inline QString toQString(const Text& gbk) {
  return QString::fromStdString(gbkToUtf8(gbk));
}

inline Text fromQString(const QString& s) {
  return utf8ToGbk(s.toStdString());
}

// Layout texts are UTF-8 already.
inline QString fromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace vantrel
