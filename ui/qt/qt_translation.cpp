/*
 * Loads Qt's simplified Chinese translation from Qt's translations folder and installs it on the
 * application, or drops the translator when the file does not load.
 */
#include "ui/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vantrel {

void loadQtChineseTranslation(QCoreApplication& app) {
  // Parented to app, so an installed translator lives as long as the application does.
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    // A translator that never loaded is deleted here at once, rather than kept until app is
    // destroyed.
    delete translator;
  }
}

}  // namespace vantrel
