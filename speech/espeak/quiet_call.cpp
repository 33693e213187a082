#include "speech/espeak/quiet_call.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace vantrel::espeak {

void callWithoutStderr(const std::function<void()>& body) {
  // A thread that unshares its descriptor table gets a copy of its own:
  // descriptor 2 pointed at /dev/null there is a different descriptor 2 from
  // everyone else's, and the copy goes when the thread ends. The stderr
  // stream is unbuffered, so what espeak-ng prints through it is written at
  // once, by this thread, to this thread's descriptor.
  try {
    std::thread quiet([&] {
      if (unshare(CLONE_FILES) == 0) {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
          dup2(null, STDERR_FILENO);
          close(null);
        }
      }
      body();
    });
    quiet.join();
  } catch (const std::system_error&) {
    body();
  }
}

}  // namespace vantrel::espeak
