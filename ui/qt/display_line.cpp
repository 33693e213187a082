#include "ui/qt/display_line.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace vantrel {
namespace {

// The margins of a borderless QLineEdit, so that a short text sits on the
// same pixels as before: two pixels left and right of the text line.
constexpr int kHorizontalMargin = 2;

// No more characters than this are laid out, whatever they are: a text of
// zero-width characters would otherwise be laid out whole.
constexpr qsizetype kMostLaidOut = 4096;

// A change of more characters than this is not sent to a screen reader as
// text: a pasted megabyte is no phrase to hear, and it would be copied onto
// the accessibility bus. The reader still reads the whole line on request.
constexpr qsizetype kMostAnnounced = 64 * 1024;

// Characters a line edit shows as spaces, so that no font draws boxes for
// them: control characters but tab, and line and paragraph separators.
QString printable(QString s) {
  for (QChar& c : s) {
    if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
      c = u' ';
  }
  return s;
}

// The shortest end (or start) of text, grown fourfold from a guess, that is
// wider than width, or all of it; never cutting a surrogate pair.
QString visiblePart(const QString& text, bool fromEnd, qreal width, const QFontMetricsF& fm) {
  const qsizetype most = std::min(text.size(), kMostLaidOut);
  for (qsizetype n = std::min<qsizetype>(64, most);; n = std::min(n * 4, most)) {
    if (n < text.size() && text[fromEnd ? text.size() - n : n].isLowSurrogate())
      ++n;
    QString part = fromEnd ? text.right(n) : text.left(n);
    if (n >= most || fm.horizontalAdvance(part) > width)
      return part;
  }
}

class DisplayLineAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DisplayLineAccessible(DisplayLine* line)
      : QAccessibleWidget(line, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return line()->text();
    return QAccessibleWidget::text(t);
  }

  // QAccessibleTextInterface: the whole line, no selection, the caret after
  // the last character as in a line edit whose text was set.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return line()->showsStart() ? 0 : characterCount(); }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString& all = line()->text();
    const qsizetype from = std::clamp<qsizetype>(start, 0, all.size());
    const qsizetype to = end < 0 ? all.size() : std::clamp<qsizetype>(end, from, all.size());
    return all.mid(from, to - from);
  }
  int characterCount() const override { return static_cast<int>(line()->text().size()); }
  // In screen coordinates, for the characters that are shown: a screen
  // reader's review of the screen reads a line by these boxes.
  QRect characterRect(int offset) const override {
    const QRect box = line()->characterBox(offset);
    return box.isNull() ? box : QRect(line()->mapToGlobal(box.topLeft()), box.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = line()->mapFromGlobal(point);
    const DisplayLine::ShownPart shown = line()->shownPart();
    for (qsizetype i = shown.first; i < shown.first + shown.text.size(); ++i) {
      if (line()->characterBox(i).contains(local))
        return static_cast<int>(i);
    }
    return -1;
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  DisplayLine* line() const { return static_cast<DisplayLine*>(widget()); }
};

}  // namespace

DisplayLine::DisplayLine(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
  // Takes the focus as a line edit does, so that a screen reader user can
  // tab to it and hear it; it takes no typing.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DisplayLine::setText(const QString& text) {
  if (text == text_)
    return;
  QString before = std::exchange(text_, text);
  showStart_ = false;
  update();
  announceChange(before);
}

void DisplayLine::keyPressEvent(QKeyEvent* event) {
  // Home shows the start of a long text, End its end again, as in a line
  // edit; every other key goes on to the window (Escape closes it).
  if (event->key() != Qt::Key_Home && event->key() != Qt::Key_End) {
    QWidget::keyPressEvent(event);
    return;
  }
  showStart_ = event->key() == Qt::Key_Home;
  update();
}

void DisplayLine::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment & Qt::AlignHorizontal_Mask;
  update();
}

QSize DisplayLine::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  return {fm.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin, fm.height() + 2};
}

QRect DisplayLine::textRect() const {
  const QFontMetrics fm = fontMetrics();
  const QRect r = rect();
  return {r.x() + kHorizontalMargin, r.y() + (r.height() - fm.height() + 1) / 2,
          r.width() - 2 * kHorizontalMargin, fm.height()};
}

DisplayLine::ShownPart DisplayLine::shownPart() const {
  ShownPart shown;
  if (text_.isEmpty())
    return shown;
  const QFontMetricsF fm(font());
  const QRect line = textRect();
  const QString part = printable(visiblePart(text_, !showStart_, line.width(), fm));
  const int width = qRound(fm.horizontalAdvance(part));
  // Where a line edit puts it: a text that fits ends a caret's width and a
  // pixel short of the right edge, or starts at the left one; a longer one
  // shows its end against the right edge whatever the alignment (the caret
  // follows the last character), or its start at the left after Home.
  const bool fits = part.size() == text_.size() && width + 1 <= line.width();
  int x = line.x() + line.width() - width - 1;
  if (fits)
    x = (alignment_ & Qt::AlignRight) ? x - 1 : line.x();
  else if (showStart_)
    x = line.x();
  shown.first = showStart_ ? 0 : text_.size() - part.size();
  shown.text = part;
  shown.origin = QPoint(x, line.y() + qRound(fm.ascent()));
  return shown;
}

QRect DisplayLine::characterBox(qsizetype index) const {
  const ShownPart shown = shownPart();
  const qsizetype at = index - shown.first;
  if (at < 0 || at >= shown.text.size())
    return {};
  // A surrogate pair is one character of two code units; each half is
  // given the pair's box.
  qsizetype from = at;
  if (shown.text[from].isLowSurrogate() && from > 0)
    --from;
  const qsizetype length = shown.text[from].isHighSurrogate() ? 2 : 1;
  const QFontMetricsF fm(font());
  const qreal left = fm.horizontalAdvance(shown.text.left(from));
  const qreal right = fm.horizontalAdvance(shown.text.left(from + length));
  const QRect line = textRect();
  return {shown.origin.x() + qRound(left), line.y(), qMax(1, qRound(right - left)), line.height()};
}

void DisplayLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  p.fillRect(rect(), palette().brush(group, QPalette::Base));
  const ShownPart shown = shownPart();
  if (shown.text.isEmpty())
    return;
  p.setPen(palette().color(group, QPalette::Text));
  p.drawText(shown.origin, shown.text);
}

void DisplayLine::announceChange(const QString& before) {
  if (!QAccessible::isActive())
    return;
  // Only what changed between the common start and the common end, as a
  // line edit reports typing: backspace on a long line removes one character.
  const qsizetype shorter = std::min(before.size(), text_.size());
  qsizetype head = 0;
  while (head < shorter && before[head] == text_[head])
    ++head;
  qsizetype tail = 0;
  while (tail < shorter - head &&
         before[before.size() - 1 - tail] == text_[text_.size() - 1 - tail])
    ++tail;
  const qsizetype removed = before.size() - head - tail;
  const qsizetype inserted = text_.size() - head - tail;
  if (removed + inserted > kMostAnnounced)
    return;
  QAccessibleTextUpdateEvent event(this, static_cast<int>(head), before.mid(head, removed),
                                   text_.mid(head, inserted));
  QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* makeDisplayLineAccessible(DisplayLine* line) {
  return new DisplayLineAccessible(line);
}

}  // namespace vantrel
