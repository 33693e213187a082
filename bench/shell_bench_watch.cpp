// One run of a desktop program under the eye of a small Xlib watcher: starts
// it, notes when its main window is first exposed and when its first frame is
// complete (the window's pixels drawn and stable), then reads its memory,
// threads, CPU time and wake-ups over an idle spell, asks it to close as the
// close button does and notes when the process has ended. Prints one line of
// figures; bench/shell_bench.sh runs it over and over and compares.
//   [CLOSE_BY=button|escape|quit] shell_bench_watch TITLE IDLE_SECONDS PROGRAM [ARGS...]
// CLOSE_BY chooses how the program is closed: the close button (what a window
// manager sends for it, the default), the Escape key typed over the window,
// or the menu item 退出 (the first menu opened with a click, its last item
// chosen with Up and Return; the time runs from Return).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::string windowName(Display* d, Window w) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  if (XGetWindowProperty(d, w, netName, 0, 256, False, AnyPropertyType, &type, &format, &items,
                         &after, &data) == Success &&
      data != nullptr) {
    std::string name(reinterpret_cast<char*>(data), items);
    XFree(data);
    return name;
  }
  return {};
}

// A frame is complete once the window shows more than one colour and two
// looks a millisecond apart see the same pixels.
bool framePainted(Display* d, Window w, std::string& last) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
    return false;
  XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (image == nullptr)
    return false;
  std::string pixels(image->data, static_cast<size_t>(image->bytes_per_line) * image->height);
  std::set<unsigned long> colours;
  for (int y = 0; y < a.height && colours.size() < 3; y += 3)
    for (int x = 0; x < a.width && colours.size() < 3; x += 3)
      colours.insert(XGetPixel(image, x, y));
  XDestroyImage(image);
  const bool stable = colours.size() >= 3 && pixels == last;
  last = std::move(pixels);
  return stable;
}

long statusField(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0)
      return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
  }
  return -1;
}

// Context switches of every thread: each is a wake-up of a sleeping thread
// (or a preemption, rare on an idle program).
long wakeUps(pid_t pid) {
  long total = 0;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* tasks = opendir(dir.c_str())) {
    while (dirent* t = readdir(tasks)) {
      if (t->d_name[0] == '.')
        continue;
      std::ifstream in(dir + "/" + t->d_name + "/status");
      std::string line;
      while (std::getline(in, line)) {
        if (line.find("ctxt_switches:") != std::string::npos)
          total += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
      }
    }
    closedir(tasks);
  }
  return total;
}

// User and system CPU time of the whole process, in clock ticks.
long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> f; ++i) {
    if (i == 14)
      utime = std::stol(f);
    if (i == 15) {
      stime = std::stol(f);
      break;
    }
  }
  return utime + stime;
}

// Windows of the watched program may be gone by the time they are looked at.
int ignoreXErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TITLE IDLE_SECONDS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  const int idleSeconds = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  XSetErrorHandler(ignoreXErrors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[3], argv + 3);
    _exit(127);
  }

  Window main = 0;
  double exposedMs = -1, paintedMs = -1;
  std::string lastPixels;
  const int fd = ConnectionNumber(d);
  while (paintedMs < 0 && msSince(start) < 30000) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == CreateNotify && e.xcreatewindow.parent == root)
        XSelectInput(d, e.xcreatewindow.window, StructureNotifyMask | ExposureMask);
      if (e.type == Expose && main == 0 && windowName(d, e.xexpose.window) == title) {
        main = e.xexpose.window;
        exposedMs = msSince(start);
      }
    }
    if (main != 0) {
      if (framePainted(d, main, lastPixels))
        paintedMs = msSince(start);
      else
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 5);
  }
  if (paintedMs < 0) {
    std::fprintf(stderr, "the window \"%s\" never showed a frame\n", title.c_str());
    kill(pid, SIGKILL);
    return 1;
  }

  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const long peakKiB = statusField(pid, "VmHWM:");
  const long threads = statusField(pid, "Threads:");
  const long cpu0 = cpuTicks(pid), wake0 = wakeUps(pid);
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const long cpu1 = cpuTicks(pid), wake1 = wakeUps(pid);
  const long steadyKiB = statusField(pid, "VmRSS:");
  const double cpuMs = static_cast<double>(cpu1 - cpu0) * 1000.0 / sysconf(_SC_CLK_TCK);

  const char* closeByVariable = std::getenv("CLOSE_BY");
  const std::string closeBy = closeByVariable != nullptr ? closeByVariable : "button";
  Clock::time_point closeAt;
  if (closeBy == "escape" || closeBy == "quit") {
    // Without a window manager the keyboard follows the pointer.
    XWindowAttributes a;
    XGetWindowAttributes(d, main, &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, main, root, 0, 0, &x, &y, &child);
    auto key = [&](KeySym sym) {
      const unsigned code = XKeysymToKeycode(d, sym);
      XTestFakeKeyEvent(d, code, True, CurrentTime);
      XTestFakeKeyEvent(d, code, False, CurrentTime);
    };
    if (closeBy == "escape") {
      XTestFakeMotionEvent(d, -1, x + a.width / 2, y + a.height / 2, CurrentTime);
      XSync(d, False);
      closeAt = Clock::now();
      key(XK_Escape);
    } else {
      // The first title of the menu bar lies near the window's top left corner.
      XTestFakeMotionEvent(d, -1, x + 20, y + 10, CurrentTime);
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
      XSync(d, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      key(XK_Up);
      XSync(d, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      closeAt = Clock::now();
      key(XK_Return);
    }
  } else {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = main;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    closeAt = Clock::now();
    XSendEvent(d, main, False, NoEventMask, &close);
  }
  XFlush(d);
  // A program the request did not close is ended after ten seconds, and
  // shows as exit code -1. The wait sleeps on the process itself (a pidfd
  // becomes readable when it ends), so the watcher takes no CPU from the
  // exit it times.
  bool ended = false;
  if (const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); pidfd >= 0) {
    pollfd process{pidfd, POLLIN, 0};
    ended = poll(&process, 1, 10000) == 1;
    close(pidfd);
  }
  const double exitMs = msSince(closeAt);
  int status = 0;
  if (!ended)
    kill(pid, SIGKILL);
  waitpid(pid, &status, 0);

  std::printf(
      "exposed_ms=%.1f frame_ms=%.1f exit_ms=%.1f peak_rss_mib=%.1f steady_rss_mib=%.1f "
      "threads=%ld idle_cpu_ms=%.0f idle_wakeups=%ld exit_code=%d\n",
      exposedMs, paintedMs, exitMs, peakKiB / 1024.0, steadyKiB / 1024.0, threads, cpuMs,
      wake1 - wake0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  XCloseDisplay(d);
  return 0;
}
