// The real program under a real X server, driven by real pointer and key
// events (XTest): a calculation copied to the clipboard and read back with
// xclip, a full-width paste, the voice window, the window icon and class, the
// ways the program ends and their exit codes, and the copied text they leave
// to a clipboard manager. A screenshot of the main window is kept as an artifact.

#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/layout/layout_table.h"
#include "x_driver.h"

// Xlib's macros (None, Bool) break the headers above: last.
#include "ui/keypad/tests/xtest_keyboard.h"

extern char** environ;

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using testing::XDriver;

// A child process with its stderr kept in a file.
class Child {
 public:
  Child(std::vector<std::string> argv, std::vector<std::string> env = {},
        const std::string& stderrPath = "")
      : stderrPath_(stderrPath) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      const std::string key = entry.substr(0, entry.find('='));
      const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& v) {
        return v.substr(0, v.find('=')) == key || v == "-" + key;
      });
      if (!replaced)
        environment.push_back(entry);
    }
    for (const std::string& v : env)
      if (v[0] != '-')
        environment.push_back(v);
    std::vector<char*> args, envp;
    for (auto& a : argv)
      args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : environment)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Never the test's own output: a program that outlived a killed test
    // would hold CTest's pipe open and keep the whole run waiting.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2,
                                     stderrPath.empty() ? "/dev/null" : stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int pid() const { return pid_; }

  // The exit code, or nullopt while it still runs after timeout (or died of
  // a signal: -signal).
  std::optional<int> wait(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!status_ && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      else
        std::this_thread::sleep_for(10ms);
    }
    return status_;
  }
  std::string errors() const {
    std::ifstream in(stderrPath_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string stderrPath_;
};

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
      out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::string clipboardText() {
  return run("timeout 5 xclip -o -selection clipboard 2>/dev/null");
}

const std::filesystem::path kArtifacts = VANTREL_ARTIFACTS_DIR;

class ShellE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected()) << "no X display: run under scripts/with-test-env.sh";
    // A fresh build has no artifacts folder yet, and the program's stderr goes there.
    std::filesystem::create_directories(kArtifacts);
    app.emplace(std::vector<std::string>{VANTREL_BINARY}, std::vector<std::string>{},
                (kArtifacts / "vantrel_stderr.txt").string());
    ASSERT_GT(app->pid(), 0);
    auto w = x.waitForWindow(app->pid(), "Vantrel", 20s);
    ASSERT_TRUE(w.has_value()) << "the main window did not appear";
    main = *w;
    const testing::Rect g = x.geometry(main);
    menuBarHeight = g.height - layout::mainWindowLayout().clientHeight;
    ASSERT_GT(menuBarHeight, 10);
  }
  void TearDown() override {
    if (app && !app->wait(0ms)) {
      x.requestClose(main);
      const auto code = app->wait(20s);
      EXPECT_EQ(code, 0) << app->errors();
    }
  }

  // A real click in the middle of the control of that layout name.
  void click(std::string_view name) {
    const layout::WindowLayout& table = layout::mainWindowLayout();
    const layout::Control* c = layout::findControl(table, name);
    ASSERT_NE(c, nullptr);
    const layout::Point p = layout::clientPosition(table, *c);
    const testing::Rect g = x.geometry(main);
    x.click(g.x + p.x + c->width / 2, g.y + menuBarHeight + p.y + c->height / 2);
  }
  void choose(size_t menu, size_t item) {
    ASSERT_TRUE(x.chooseMenuItem(main, menuBarHeight, menu, item));
  }
  void copy() { choose(1, 0); }
  void paste() { choose(1, 1); }

  // The clipboard, once it says what is expected (the keys' handlers pause
  // before they act, so the copy may come a little later).
  std::string clipboardOnceItIs(const std::string& expected) {
    std::string text;
    for (int i = 0; i < 50 && text != expected; ++i) {
      copy();
      text = clipboardText();
    }
    return text;
  }

  void screenshot(const std::string& file) { screenshot(main, file); }
  void screenshot(Window w, const std::string& file) {
    std::filesystem::create_directories(kArtifacts);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", w);
    run("import -window " + std::string(id) + " " + (kArtifacts / file).string());
  }

  XDriver x;
  std::optional<Child> app;
  Window main = 0;
  int menuBarHeight = 0;
};

TEST_F(ShellE2eTest, TypedCalculationIsCopiedToTheClipboard) {
  screenshot("main_window.png");
  for (const char* key : {"数字1", "数字2", "加号", "数字3", "等号"})
    click(key);
  EXPECT_EQ(clipboardOnceItIs("15"), "15");
  screenshot("main_window_15.png");
}

// A keypad key typed the moment the window exists, before its first frame,
// counts as any later one: the desktop's key state is ready by then.
class ShellFirstMomentTest : public ShellE2eTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected()) << "no X display: run under scripts/with-test-env.sh";
    ASSERT_TRUE(keyboard.ok());
    keyboard.setNumLock(true);
    std::filesystem::create_directories(kArtifacts);
    app.emplace(std::vector<std::string>{VANTREL_BINARY}, std::vector<std::string>{},
                (kArtifacts / "vantrel_stderr.txt").string());
    ASSERT_GT(app->pid(), 0);
    const auto end = std::chrono::steady_clock::now() + 20s;
    std::optional<Window> w;
    while (!(w = x.findWindow(app->pid(), "Vantrel")) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(w.has_value()) << "the main window did not appear";
    keyboard.tapSym(XK_KP_7);
    main = *w;
    x.waitForWindow(app->pid(), "Vantrel", 20s);
    menuBarHeight = x.geometry(main).height - layout::mainWindowLayout().clientHeight;
  }

  testing::XTestKeyboard keyboard;
};

TEST_F(ShellFirstMomentTest, AKeypadKeyTypedAsTheWindowAppearsCounts) {
  EXPECT_EQ(clipboardOnceItIs("7"), "7");
}

TEST_F(ShellE2eTest, FullWidthPasteIsEvaluated) {
  click("数字3");
  click("加号");
  // xclip serves the text from the foreground until it is stopped.
  Child server(
      {"/bin/sh", "-c", "printf '%s' '１２．５' | exec xclip -i -quiet -selection clipboard"}, {},
      "/dev/null");
  std::this_thread::sleep_for(300ms);
  paste();
  click("等号");
  EXPECT_EQ(clipboardOnceItIs("15.5"), "15.5");
}

// Switching prompts on opens the voice window above the others and without a
// taskbar entry; Escape leaves it open, the main window refuses clicks, and
// its close button closes it.
TEST_F(ShellE2eTest, VoiceWindowOpensOnTopAndClosesOnlyByItsCloseButton) {
  choose(0, 1);  // 程序 > 语音提示 (标准型 is greyed but drawn)
  auto voice = x.waitForWindow(app->pid(), "选择语音库", 10s);
  ASSERT_TRUE(voice.has_value());
  const auto states = x.atomList(*voice, "_NET_WM_STATE");
  for (const char* state : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"})
    EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
  const auto types = x.atomList(*voice, "_NET_WM_WINDOW_TYPE");
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_UTILITY");
  EXPECT_EQ(x.geometry(*voice).width, 240);
  screenshot(*voice, "voice_window.png");

  const testing::Rect v = x.geometry(*voice);
  x.moveTo(v.centreX(), v.centreY());
  x.pressKey(XK_Escape);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(x.findWindow(app->pid(), "选择语音库").has_value()) << "Escape closed it";

  // The main window refuses clicks while the voice window is open.
  click("数字7");
  x.requestClose(*voice);
  EXPECT_TRUE(x.waitUntilGone(*voice, 5s));
  EXPECT_EQ(clipboardOnceItIs("0"), "0");
}

// Both windows carry the program's icon at 64 × 64 and 128 × 128, and their
// window class is the one the desktop entry names (StartupWMClass), so docks
// link the running windows to the entry they were started from.
TEST_F(ShellE2eTest, WindowsCarryTheIconAndTheDesktopEntrysClass) {
  std::ifstream entry(VANTREL_DESKTOP_ENTRY);
  std::string line, startupClass;
  while (std::getline(entry, line))
    if (line.rfind("StartupWMClass=", 0) == 0)
      startupClass = line.substr(line.find('=') + 1);
  EXPECT_EQ(startupClass, "vantrel");

  choose(0, 1);  // 程序 > 语音提示 opens the voice window
  auto voice = x.waitForWindow(app->pid(), "选择语音库", 10s);
  ASSERT_TRUE(voice.has_value());
  for (const Window w : {main, *voice}) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", w);
    // -len: by default xprop reads only the start of a long property.
    const std::string properties =
        run("xprop -len 1000000 -id " + std::string(id) + " WM_CLASS _NET_WM_ICON");
    SCOPED_TRACE(properties.substr(0, 200));
    EXPECT_NE(properties.find("WM_CLASS(STRING) = \"vantrel\", \"" + startupClass + "\""),
              std::string::npos);
    for (const char* size : {"Icon (64 x 64)", "Icon (128 x 128)"})
      EXPECT_NE(properties.find(size), std::string::npos) << size;
  }
  x.requestClose(*voice);
  EXPECT_TRUE(x.waitUntilGone(*voice, 5s));
}

// Whether a clipboard manager owns CLIPBOARD_MANAGER, within timeout.
bool clipboardManagerRuns(std::chrono::milliseconds timeout) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return false;
  const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
  bool runs = false;
  for (auto end = std::chrono::steady_clock::now() + timeout;
       !runs && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms))
    runs = XGetSelectionOwner(display, manager) != None;
  XCloseDisplay(display);
  return runs;
}

// With a clipboard manager running, the text copied last outlives the
// program, whichever way it ends: 退出 ends the process at once and hands the
// text over itself; closing the window leaves it to Qt.
struct KeptCopy {
  const char* name;
  bool pasted;  // a long text pasted and copied back, or "15" typed
  bool byExitItem;
};

void PrintTo(const KeptCopy& c, std::ostream* os) {
  *os << c.name;
}

class ClipboardManagerTest : public ShellE2eTest, public ::testing::WithParamInterface<KeptCopy> {};

TEST_P(ClipboardManagerTest, CopiedTextOutlivesTheProgram) {
  Child manager({VANTREL_TEST_CLIPBOARD_MANAGER});
  ASSERT_TRUE(clipboardManagerRuns(10s));

  std::string expected = "15";
  if (GetParam().pasted) {
    // Longer than one X request carries, so it goes to the manager in pieces.
    expected = "一二三";
    while (expected.size() < 300000)
      expected += "0123456789ABCDEF";
    const std::filesystem::path file = kArtifacts / "kept_copy.txt";
    std::ofstream(file, std::ios::binary) << expected;
    Child server(
        {"/bin/sh", "-c", "exec xclip -i -quiet -selection clipboard < '" + file.string() + "'"});
    std::this_thread::sleep_for(300ms);
    paste();
  } else {
    for (const char* key : {"数字1", "数字2", "加号", "数字3", "等号"})
      click(key);
  }
  ASSERT_TRUE(clipboardOnceItIs(expected) == expected);

  if (GetParam().byExitItem) {
    choose(0, 2);  // 程序 > 退出
  } else {
    const testing::Rect g = x.geometry(main);
    x.moveTo(g.centreX(), g.centreY());
    x.pressKey(XK_Escape);
  }
  ASSERT_EQ(app->wait(20s), 0) << app->errors();
  EXPECT_TRUE(clipboardText() == expected) << clipboardText().size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Ways, ClipboardManagerTest,
                         ::testing::Values(KeptCopy{"TypedThenExitItem", false, true},
                                           KeptCopy{"LongPasteThenExitItem", true, true},
                                           KeptCopy{"TypedThenEscape", false, false}),
                         [](const ::testing::TestParamInfo<KeptCopy>& p) {
                           return std::string(p.param.name);
                         });

struct EndCase {
  const char* name;
  void (*end)(ShellE2eTest& t, XDriver& x, Window main);
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class ShellEndTest : public ShellE2eTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ShellEndTest, EndsWithExitCodeZero) {
  GetParam().end(*this, x, main);
  const auto code = app->wait(20s);
  ASSERT_TRUE(code.has_value()) << "the program did not end";
  EXPECT_EQ(*code, 0) << app->errors();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ShellEndTest,
    ::testing::Values(EndCase{"CloseButton",
                              [](ShellE2eTest&, XDriver& x, Window w) { x.requestClose(w); }},
                      EndCase{"EscapeKey",
                              [](ShellE2eTest&, XDriver& x, Window w) {
                                const testing::Rect g = x.geometry(w);
                                x.moveTo(g.centreX(), g.centreY());
                                x.pressKey(XK_Escape);
                              }},
                      EndCase{"ExitItem",
                              [](ShellE2eTest&, XDriver& x, Window w) {
                                const int menuBar =
                                    x.geometry(w).height - layout::mainWindowLayout().clientHeight;
                                ASSERT_TRUE(x.chooseMenuItem(w, menuBar, 0, 2));  // 程序 > 退出
                              }}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST(ShellStartTest, WithoutADisplayOneLineOnStderrAndExitCode255) {
  // No X display; one that cannot be opened; a Wayland socket named where
  // Qt has no Wayland plugin to use it.
  const std::vector<std::vector<std::string>> environments = {
      {"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"},
      {"DISPLAY=:4711", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"},
      {"-DISPLAY", "WAYLAND_DISPLAY=wayland-4711", "-QT_QPA_PLATFORM"},
  };
  for (const auto& environment : environments) {
    SCOPED_TRACE(environment[0] + " " + environment[1]);
    const std::string errors = (kArtifacts / "no_display_stderr.txt").string();
    std::filesystem::create_directories(kArtifacts);
    Child app({VANTREL_BINARY}, environment, errors);
    const auto code = app.wait(20s);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 255);
    const std::string text = app.errors();
    EXPECT_NE(text.find("display"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
}

}  // namespace
}  // namespace vantrel
