#include "speech/espeak/quiet_call.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace vantrel::espeak {

void callWithoutStderr(const std::function<void()>& body) {
  // A thread that unshares its descriptor table gets a copy of its own:
  // descriptor 2 pointed at /dev/null there is a different descriptor 2 from
  // everyone else's, and the copy goes when the thread ends. The stderr
  // stream is unbuffered, so what espeak-ng prints through it is written at
  // once, by this thread, to this thread's descriptor. Everything the thread
  // does for the caller is handed over through the join.
  try {
    std::thread quiet([&] {
      if (unshare(CLONE_FILES) == 0) {
        // Straight to the kernel: a ThreadSanitizer build keeps one table of
        // descriptors for the whole process and would take these for the
        // other threads' descriptors of the same numbers.
        const auto null =
            static_cast<int>(syscall(SYS_openat, AT_FDCWD, "/dev/null", O_WRONLY | O_CLOEXEC));
        if (null >= 0 && null != STDERR_FILENO) {
          syscall(SYS_dup3, null, STDERR_FILENO, 0);
          syscall(SYS_close, null);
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
