#pragma once

// A display line of the main window: a read-only, borderless, single-line
// text that looks like a read-only line edit but holds a text of any length.
// A pasted text of megabytes is kept whole (what the calculator holds) while
// only the characters that fit are laid out and drawn: its end, as a line
// edit shows it with the caret after the last character, or its start after
// Home. A screen reader reads the whole text.

#include <QString>
#include <QWidget>

class QAccessibleInterface;

namespace vantrel {

class DisplayLine final : public QWidget {
  Q_OBJECT

 public:
  explicit DisplayLine(const QString& text, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);

  // Qt::AlignLeft or Qt::AlignRight; the text is centred vertically.
  Qt::Alignment alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment alignment);

  QSize sizeHint() const override;

  // Whether the start of the text shows (after Home) rather than its end.
  bool showsStart() const { return showStart_; }

  // Where the shown characters are: the first one's index in text(), the
  // shown text and where it starts, in this widget's coordinates.
  struct ShownPart {
    qsizetype first = 0;
    QString text;
    QPoint origin;  // the left end of the baseline
  };
  ShownPart shownPart() const;

  // The box of the character at index in this widget's coordinates, or an
  // empty box when it is not shown.
  QRect characterBox(qsizetype index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Where the text goes: the box less the margins a line edit keeps.
  QRect textRect() const;
  void announceChange(const QString& before);

  QString text_;
  bool showStart_ = false;
  Qt::Alignment alignment_ = Qt::AlignLeft;
};

// What a screen reader finds for a display line: read-only text whose text
// is the whole line (ui/qt/accessibility.cpp hands it out).
QAccessibleInterface* makeDisplayLineAccessible(DisplayLine* line);

}  // namespace vantrel
