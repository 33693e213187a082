#pragma once

// Qt's own texts in Chinese: the standard buttons of message boxes (确定
// rather than OK) and whatever else Qt itself shows. The interface is
// Chinese and the program takes no settings, so the simplified Chinese
// translation is loaded whatever the user's locale.

class QCoreApplication;

namespace vantrel {

// Installs Qt's simplified Chinese translation on app, from Qt's
// translations folder; without it installed (no qt6-translations-l10n), Qt
// keeps its English texts.
void loadQtChineseTranslation(QCoreApplication& app);

}  // namespace vantrel
