#include "ui/qt/main_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "ui/app/menu_commands.h"
#include "ui/qt/checkable_menu_item.h"
#include "ui/qt/display_line.h"
#include "ui/qt/layout_builder.h"
#include "ui/qt/program_icon.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/radio_group_keys.h"
#include "ui/qt/typed_keys.h"
#include "ui/qt/voice_window.h"

namespace vantrel {
namespace {

size_t keyIndex(Key key) {
  return static_cast<size_t>(key);
}

size_t radixIndex(Radix radix) {
  return static_cast<size_t>(radix);
}

}  // namespace

MainWindow::MainWindow(SpeechEngine& engine, EventLoop& loop, Clipboard& clipboard,
                       std::function<void()> exitProgram)
    : engine_(engine),
      loop_(loop),
      clipboard_(clipboard),
      exitProgram_(std::move(exitProgram)),
      speaker_(*this, engine, loop),
      calculator_(*this, loop, speaker_) {
  speaker_.setRadixSource([this] { return calculator_.state().checkedRadix; });
  const layout::WindowLayout& window = layout::mainWindowLayout();
  setWindowIcon(programIcon());
  buildMenus();

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(window.clientWidth, window.clientHeight);
  setCentralWidget(client);

  // Every click reaches its operation through the control's row: a key
  // button starts pressKey with its key, a radio button radioClicked with its
  // radix (Qt has already moved the check mark when clicked is emitted).
  for (const BuiltControl& c : buildControls(window, client)) {
    switch (c.row->binding) {
      case layout::Binding::Key: {
        auto* button = static_cast<QPushButton*>(c.widget);
        const Key key = *c.row->key;
        keys_[keyIndex(key)] = button;
        connect(button, &QPushButton::clicked, this, [this, key] { calculator_.pressKey(key); });
        break;
      }
      case layout::Binding::Radix: {
        auto* radio = static_cast<QRadioButton*>(c.widget);
        const Radix radix = *c.row->radix;
        radios_[radixIndex(radix)] = radio;
        connect(radio, &QRadioButton::clicked, this,
                [this, radix] { calculator_.radioClicked(radix); });
        break;
      }
      case layout::Binding::Entry:
        entry_ = static_cast<DisplayLine*>(c.widget);
        break;
      case layout::Binding::Operand:
        operand_ = static_cast<DisplayLine*>(c.widget);
        break;
      case layout::Binding::OpMark:
        opMark_ = static_cast<DisplayLine*>(c.widget);
        break;
      default:
        break;
    }
  }

  // 时钟1 ticks from the creation of the window to its destruction, also
  // while a message box or the voice window blocks the window.
  for (const layout::Control& c : window.controls) {
    if (c.binding != layout::Binding::KeypadTimer)
      continue;
    keypadTimer_ = new QTimer(this);
    keypadTimer_->setObjectName(fromUtf8(c.name));
    keypadTimer_->setInterval(c.intervalMs);
    connect(keypadTimer_, &QTimer::timeout, this, [this] {
      if (keypadTick_)
        keypadTick_();
    });
    keypadTimer_->start();
  }

  new RadioGroupKeys({radios_.begin(), radios_.end()}, this);

  setUpWindow(window, this, menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() = default;

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window from any of its controls, as its close button
  // does: none of them takes Escape, so it reaches the window. Not a
  // shortcut, which would need the window to be the active one; the key
  // reaches the window that has the keyboard whether or not a window manager
  // made it active.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  // A character typed on the main keyboard clicks its key: a greyed key
  // does nothing, as its click would.
  if (const std::optional<Key> key = typedKey(*event)) {
    if (QPushButton* button = keys_[keyIndex(*key)])
      button->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void MainWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setNativeMenuBar(false);
  for (std::string_view title : layout::menuBarTitles()) {
    QMenu* menu = bar->addMenu(fromUtf8(title));
    menu->setObjectName(fromUtf8(title));
    for (const layout::MenuItem& item : layout::menuItems()) {
      if (item.menu != title)
        continue;
      if (item.separator) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(fromUtf8(item.text));
      action->setObjectName(fromUtf8(item.text));
      action->setCheckable(item.checkable);
      action->setChecked(item.checked);
      action->setEnabled(item.enabled);
      if (item.checkable)
        announceCheckChanges(action);
      if (item.action == layout::MenuAction::TogglePrompts)
        promptsItem_ = action;
      if (item.action == layout::MenuAction::None)
        continue;
      const layout::MenuAction what = item.action;
      connect(action, &QAction::triggered, this, [this, what] { menuSelected(what); });
    }
  }
}

void MainWindow::menuSelected(layout::MenuAction action) {
  if (action == layout::MenuAction::TogglePrompts) {
    // Qt flips a checkable item before reporting it; selecting "语音提示"
    // must leave the mark to togglePrompts.
    promptsItem_->setChecked(!promptsItem_->isChecked());
  }
  runMenuAction(action, {*this, calculator_, clipboard_, loop_, exitProgram_});
}

void MainWindow::showEntry(const Text& entry) {
  entry_->setText(toQString(entry));
}

void MainWindow::showOperand(const Text& operand) {
  operand_->setText(toQString(operand));
}

void MainWindow::showOpMark(const Text& opMark) {
  opMark_->setText(toQString(opMark));
}

void MainWindow::setCaption(const Text& caption) {
  setWindowTitle(toQString(caption));
}

void MainWindow::setKeyEnabled(Key key, bool enabled) {
  if (QPushButton* button = keys_[keyIndex(key)])
    button->setEnabled(enabled);
}

void MainWindow::setRadioChecked(Radix radix, bool checked) {
  QRadioButton* radio = radios_[radixIndex(radix)];
  if (radio == nullptr)
    return;
  // Only this button's mark changes: with exclusivity on, checking it would
  // clear the others, and clearing it would be refused. Turning exclusivity
  // off for the whole group instead leaves several marks behind in Qt 6.4.
  radio->setAutoExclusive(false);
  radio->setChecked(checked);
  radio->setAutoExclusive(true);
}

bool MainWindow::promptsOn() const {
  return promptsChecked();
}

bool MainWindow::promptsChecked() const {
  return promptsItem_->isChecked();
}

void MainWindow::setPromptsChecked(bool checked) {
  promptsItem_->setChecked(checked);
}

void MainWindow::openVoiceWindowModal() {
  // No parent window: the voice window is a top-level window of its own.
  VoiceWindow voiceWindow(engine_, loop_);
  voiceWindow.runModal();
}

}  // namespace vantrel
