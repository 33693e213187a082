#include "ui/qt/layout_builder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <map>

#include "ui/qt/accessibility.h"
#include "ui/qt/display_line.h"
#include "ui/qt/qt_text.h"

namespace vantrel {
namespace {

using layout::ControlKind;

// The radio buttons are 56 pixels wide, as on Windows, where the label starts
// about 16 pixels from the left. Qt's styles leave a wider gap after the
// indicator, which cuts "16进制" off at the right; a narrower gap keeps the
// layout's sizes and shows the whole label.
class RadioLabelStyle final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_RadioButtonLabelSpacing)
      return 3;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QStyle* radioLabelStyle() {
  // One per process, owned by the application so it outlives every window.
  static QStyle* style = [] {
    auto* s = new RadioLabelStyle;
    s->setParent(QCoreApplication::instance());
    return s;
  }();
  return style;
}

void setFontHeight(QWidget* w, int height) {
  if (height <= 0)
    return;  // the system's interface font
  QFont font = w->font();
  // A pixel size is the character height (em) without internal leading.
  font.setPixelSize(height);
  font.setWeight(QFont::Normal);
  w->setFont(font);
}

QWidget* makeWidget(const layout::Control& c, QWidget* parent) {
  const QString text = fromUtf8(c.text);
  switch (c.kind) {
    case ControlKind::GroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::PushButton: {
      auto* b = new QPushButton(text, parent);
      b->setAutoDefault(false);
      b->setDefault(false);
      return b;
    }
    case ControlKind::RadioButton: {
      auto* r = new QRadioButton(text, parent);
      r->setChecked(c.checked);
      r->setStyle(radioLabelStyle());
      return r;
    }
    case ControlKind::EditBox: {
      // Only the display lines are built (the hidden holders are kept
      // elsewhere): read-only, and as long as the calculator's texts.
      auto* e = new DisplayLine(text, parent);
      e->setAlignment(c.align == layout::Align::Right ? Qt::AlignRight : Qt::AlignLeft);
      // Black on white whatever the theme, as the display lines always are.
      QPalette p = e->palette();
      p.setColor(QPalette::Base, Qt::white);
      p.setColor(QPalette::Text, Qt::black);
      e->setPalette(p);
      return e;
    }
    case ControlKind::DropDownList:
    case ControlKind::DropDownCombo: {
      auto* box = new QComboBox(parent);
      box->setEditable(c.kind == ControlKind::DropDownCombo);
      // Typed text stays in the edit field; it never becomes an item.
      box->setInsertPolicy(QComboBox::NoInsert);
      for (std::string_view item : c.items)
        box->addItem(fromUtf8(item));
      box->setCurrentIndex(-1);
      return box;
    }
    case ControlKind::Timer:
      break;
  }
  return nullptr;
}

}  // namespace

std::vector<BuiltControl> buildControls(const layout::WindowLayout& window, QWidget* client) {
  installAccessibility();
  std::vector<BuiltControl> built;
  std::map<std::string_view, QWidget*> byName;
  for (const layout::Control& c : window.controls) {
    if (c.hiddenHolder || c.kind == ControlKind::Timer)
      continue;
    // Group boxes come before the controls they hold in the table.
    QWidget* parent = c.parent.empty() ? client : byName.at(c.parent);
    QWidget* w = makeWidget(c, parent);
    if (w == nullptr)
      continue;
    const QString name = fromUtf8(c.name);
    w->setObjectName(name);
    w->setAccessibleName(accessibleNameFor(c));
    w->setGeometry(c.x, c.y, c.width, c.height);
    w->setEnabled(c.enabled);
    setFontHeight(w, c.fontHeight);
    byName[c.name] = w;
    built.push_back({&c, w});
  }
  return built;
}

void setUpWindow(const layout::WindowLayout& window, QWidget* topLevel, int extraHeight) {
  const QString name = fromUtf8(window.name);
  // No accessible name: a window is heard by its caption, also when the
  // caption changes.
  topLevel->setObjectName(name);
  announceCaptionChanges(topLevel);
  topLevel->setWindowTitle(fromUtf8(window.caption));
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (window.minimiseButton)
    flags |= Qt::WindowMinimizeButtonHint;
  if (window.alwaysOnTop)
    flags |= Qt::WindowStaysOnTopHint;
  if (!window.taskbarButton)
    flags |= Qt::Tool;  // a utility window: no taskbar entry
  topLevel->setWindowFlags(flags);
  // Equal minimum and maximum sizes: the window manager offers no resizing
  // and no maximise button.
  topLevel->setFixedSize(window.clientWidth, window.clientHeight + extraHeight);
}

void centreOnScreen(const layout::WindowLayout& window, QWidget* topLevel) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return;
  const QRect area = screen->geometry();
  topLevel->move(area.x() + (area.width() - window.outerWidth) / 2,
                 area.y() + (area.height() - window.outerHeight) / 2);
}

}  // namespace vantrel
