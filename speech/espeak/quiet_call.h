#pragma once

// Runs a call into espeak-ng with nothing it writes to stderr reaching the
// terminal, while every other thread's messages still do.

#include <functional>

namespace vantrel::espeak {

// Runs body on a short-lived thread of its own, whose standard error
// descriptor goes to /dev/null, and returns when body has. The process's
// stderr stream and its descriptor 2 stay as they are for every other
// thread. Where the system cannot give a thread descriptors of its own,
// what body writes reaches stderr as usual.
void callWithoutStderr(const std::function<void()>& body);

}  // namespace vantrel::espeak
