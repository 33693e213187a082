#include "ui/qt/voice_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>

#include "ui/qt/layout_builder.h"
#include "ui/qt/program_icon.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/x11_hints.h"

namespace vantrel {

VoiceWindow::VoiceWindow(SpeechEngine& engine, EventLoop& loop) : engine_(engine) {
  const layout::WindowLayout& window = layout::voiceWindowLayout();
  setUpWindow(window, this, 0);
  setWindowIcon(programIcon());
  // The window takes no Escape (closing it is choosing the voice), so a
  // listener is told the way out.
  setAccessibleDescription(QStringLiteral("选好语音库后按 Alt+F4 关闭此窗口"));
  for (const BuiltControl& c : buildControls(window, this)) {
    if (c.row->binding == layout::Binding::VoiceList)
      list_ = static_cast<QComboBox*>(c.widget);
  }
  // The created event.
  fillVoiceList(engine_, *this, loop);
}

void VoiceWindow::runModal() {
  setWindowModality(Qt::ApplicationModal);
  centreOnScreen(layout::voiceWindowLayout(), this);
  leaveOutOfTaskbar(this);
  QEventLoop modal;
  connect(this, &VoiceWindow::closed, &modal, &QEventLoop::quit);
  show();
  // A window that closed already (the loop was told to quit meanwhile) ends
  // the loop at once.
  if (isVisible())
    modal.exec(QEventLoop::DialogExec);
}

void VoiceWindow::addItem(const Text& name) {
  // QComboBox selects its first item on insertion; the window starts with
  // none selected and whatever the edit field holds kept.
  const int current = list_->currentIndex();
  const QString typed = list_->currentText();
  list_->addItem(toQString(name));
  if (current == -1) {
    list_->setCurrentIndex(-1);
    list_->setEditText(typed);
  }
}

Text VoiceWindow::text() const {
  return fromQString(list_->currentText());
}

void VoiceWindow::closeEvent(QCloseEvent* event) {
  // The about-to-be-destroyed event: the combo box still exists.
  if (!applied_) {
    applied_ = true;
    applyVoiceChoice(engine_, *this);
  }
  event->accept();
  emit closed();
}

}  // namespace vantrel
