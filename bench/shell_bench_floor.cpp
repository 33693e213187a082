// The floor of the shell benchmark: a Qt program with the main window's
// widgets, labels, fonts and menus and nothing else (no calculator, no
// speech, no timer), built from the same layout table.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <map>

#include "ui/layout/layout_table.h"

namespace {

// Converts using the explicit length, since a string_view need not end in a null.
QString utf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantrel::layout;
  QApplication app(argc, argv);
  const WindowLayout& table = mainWindowLayout();
  QMainWindow window;
  window.setWindowTitle(utf8(table.caption));
  // Each menu is filled by scanning the whole item table for its title, so items keep their table
  // order within a menu.
  for (std::string_view title : menuBarTitles()) {
    QMenu* menu = window.menuBar()->addMenu(utf8(title));
    for (const MenuItem& item : menuItems()) {
      if (item.menu != title)
        continue;
      if (item.separator) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(utf8(item.text));
      a->setCheckable(item.checkable);
      a->setChecked(item.checked);
      a->setEnabled(item.enabled);
    }
  }
  auto* client = new QWidget(&window);
  client->setFixedSize(table.clientWidth, table.clientHeight);
  window.setCentralWidget(client);
  std::map<std::string_view, QWidget*> byName;
  for (const Control& c : table.controls) {
    // Hidden holders and timers get no widget, so they never enter byName.
    if (c.hiddenHolder || c.kind == ControlKind::Timer)
      continue;
    // A parent must come earlier in the table than its children; otherwise std::map::at throws and
    // the program ends.
    QWidget* parent = c.parent.empty() ? client : byName.at(c.parent);
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::GroupBox:
        w = new QGroupBox(utf8(c.text), parent);
        break;
      case ControlKind::PushButton:
        w = new QPushButton(utf8(c.text), parent);
        break;
      case ControlKind::RadioButton:
        w = new QRadioButton(utf8(c.text), parent);
        static_cast<QRadioButton*>(w)->setChecked(c.checked);
        break;
      case ControlKind::EditBox:
        w = new QLineEdit(utf8(c.text), parent);
        static_cast<QLineEdit*>(w)->setReadOnly(true);
        static_cast<QLineEdit*>(w)->setFrame(false);
        break;
      // Any other kind is skipped before geometry is set, and it is left out of byName.
      default:
        continue;
    }
    w->setGeometry(c.x, c.y, c.width, c.height);
    w->setEnabled(c.enabled);
    // A font height of zero or less keeps the default font.
    if (c.fontHeight > 0) {
      QFont f = w->font();
      f.setPixelSize(c.fontHeight);
      w->setFont(f);
    }
    byName[c.name] = w;
  }
  // Adds the menu bar's height so that the client area keeps exactly the table's size.
  window.setFixedSize(table.clientWidth,
                      table.clientHeight + window.menuBar()->sizeHint().height());
  window.show();
  return QApplication::exec();
}
