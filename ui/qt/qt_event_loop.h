#pragma once

// The waits and the message box of the event thread, on Qt's event loop.

#include "core/platform.h"

namespace vantrel {

class QtEventLoop final : public EventLoop {
 public:
  void pauseBlocking(int ms) override;
  void waitHandlingEvents(int ms) override;
  void handlePendingEvents() override;
  int showMessageBox(const Text& text, int style, const std::optional<Text>& title) override;
};

}  // namespace vantrel
