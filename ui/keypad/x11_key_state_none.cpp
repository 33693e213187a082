// The X11 key state of a build without the X11 libraries: there is never a
// desktop-wide key state, and the shell reads its own windows' key events.

#include "ui/keypad/x11_key_state.h"

namespace vantrel {

struct X11KeyState::Impl {};

X11KeyState::X11KeyState(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11KeyState::~X11KeyState() = default;

std::unique_ptr<X11KeyState> X11KeyState::open(const char*, std::string* whyNot) {
  if (whyNot != nullptr)
    *whyNot = "built without X11 support";
  return nullptr;
}

uint16_t X11KeyState::asyncKeyState(int) {
  return 0;
}
void X11KeyState::setOwnGrabCheck(std::function<bool()>) {}
int X11KeyState::connectionFd() const {
  return -1;
}
bool X11KeyState::keyDownOrPending() {
  return false;
}

}  // namespace vantrel
