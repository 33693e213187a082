// The whole program, heard: the real calculator under the test X server,
// clicked with XTest, its prompts recorded at the test sink.

// GoogleTest before any X11 header, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <ranges>
#include <string>
#include <thread>
#include <vector>

#include "core/gbk.h"
#include "core/phrases.h"
#include "phrase_audio.h"
#include "private_server.h"
#include "sink_recorder.h"
#include "speech/espeak/espeak_speech_engine.h"
#include "ui/layout/layout_table.h"
#include "x_driver.h"

namespace vantrel::espeak {
namespace {

using namespace std::chrono_literals;
using testing::findSounds;
using testing::heardMs;
using testing::kPhraseGap;
using testing::kThreshold;
using testing::PrivateServer;
using testing::referenceMs;
using testing::SinkRecorder;

// Runs the calculator binary as a child with an adjusted environment; whatever is still running
// when the object goes is killed and reaped, so a failed assertion never leaves the program
// behind.
class Program {
 public:
  // extra: NAME=value entries added to (or replacing) the environment.
  explicit Program(std::vector<std::string> extra = {}) {
    // The program's leak check knows Qt's own leaks (entries apart by spaces).
    for (const auto part : std::views::split(std::string_view(VANTREL_PROGRAM_ENV), ' '))
      extra.emplace_back(part.begin(), part.end());
    // The name keeps its '=' (find plus one), so "HOME=" does not match "HOMEDIR=..."; an
    // inherited entry is dropped when any extra entry starts with its name, and the extras are
    // appended after, so they replace it rather than appear twice.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      const std::string_view name = entry.substr(0, entry.find('=') + 1);
      if (std::none_of(extra.begin(), extra.end(),
                       [&](const std::string& x) { return x.starts_with(name); }))
        env.emplace_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    // envp points into the strings of env, so env must stay alive until the spawn call has
    // returned.
    std::vector<char*> envp;
    for (std::string& e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* argv[] = {VANTREL_BINARY, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn, not posix_spawnp: VANTREL_BINARY is taken as a path, not looked up in PATH.
    // Only stdout is silenced, so the program's stderr still reaches the test log. On failure pid_
    // stays -1, which PromptsOn::start asserts against.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int pid() const { return pid_; }
  // Polls every 10 ms without blocking; gives the exit code, -1 when a signal ended the child, or
  // nullopt on timeout, leaving the child for the destructor to kill. Clearing pid_ once the child
  // is reaped keeps the destructor from signalling a pid that may have been reused.
  std::optional<int> wait(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
};

// The calculator started, prompts switched on and the voice window closed
// without a pick, which keeps the default voice.
class PromptsOn {
 public:
  explicit PromptsOn(std::vector<std::string> env = {}) : app_(std::move(env)) {}

  // Each step asserts; wrap the call in ASSERT_NO_FATAL_FAILURE.
  void start() {
    ASSERT_TRUE(x_.connected()) << "no X display: run under scripts/with-test-env.sh";
    ASSERT_GT(app_.pid(), 0);
    const auto main = x_.waitForWindow(app_.pid(), "Vantrel", 20s);
    ASSERT_TRUE(main.has_value()) << "the main window did not appear";
    main_ = *main;
    // The menu bar's height is the window's height less the layout's client height, e.g. 480 - 456
    // = 24; every click adds it to reach the client area.
    menuBar_ = x_.geometry(main_).height - layout::mainWindowLayout().clientHeight;
    ASSERT_TRUE(x_.chooseMenuItem(main_, menuBar_, 0, 1));  // 程序 > 语音提示
    // Waiting for the voice window confirms that the menu click took effect.
    const auto voice = x_.waitForWindow(app_.pid(), kVoiceWindow, 10s);
    ASSERT_TRUE(voice.has_value()) << "the voice window did not open";
    x_.requestClose(*voice);
    ASSERT_TRUE(x_.waitUntilGone(*voice, 5s));
    std::this_thread::sleep_for(300ms);
  }

  // Clicks the centre of a named control: window origin plus client offset plus half its size;
  // with the window at (100, 200), a 24 px menu bar and a 50x30 control at (10, 40), the click
  // lands at (135, 279).
  void click(std::string_view name) {
    const layout::WindowLayout& table = layout::mainWindowLayout();
    const layout::Control* c = layout::findControl(table, name);
    ASSERT_NE(c, nullptr) << name;
    const layout::Point p = layout::clientPosition(table, *c);
    const vantrel::testing::Rect g = x_.geometry(main_);
    x_.click(g.x + p.x + c->width / 2, g.y + menuBar_ + p.y + c->height / 2);
  }

  void quit() {
    x_.requestClose(main_);
    // EXPECT rather than ASSERT, so a nonzero exit is reported without skipping the rest; if the
    // program does not exit, Program's destructor kills it.
    EXPECT_EQ(app_.wait(20s), 0);
  }

  vantrel::testing::XDriver& x() { return x_; }
  int pid() const { return app_.pid(); }

 private:
  static constexpr const char* kVoiceWindow =
      "\xE9\x80\x89\xE6\x8B\xA9\xE8\xAF\xAD\xE9\x9F\xB3\xE5\xBA\x93";  // 选择语音库

  vantrel::testing::XDriver x_;
  Program app_;
  Window main_ = 0;
  int menuBar_ = 0;
};

// The calculator with prompts on, heard at the test sink from before it
// starts; skipped where the engine cannot open.
class SpeechThroughTheWindow : public ::testing::Test {
 protected:
  // The probe sits in its own scope, so it is gone before the recorder and the program start;
  // GTEST_SKIP inside SetUp skips the test body as well.
  void SetUp() override {
    {
      EspeakSpeechEngine probe;
      probe.open();
      if (!probe.isOpen())
        GTEST_SKIP() << "the espeak-ng engine cannot open here (no sound server?)";
    }
    // Recording begins before the program starts, and waitUntilRunning lets the idle sink wake, so
    // the first prompt is not lost.
    ASSERT_TRUE(recorder.start());
    ASSERT_TRUE(recorder.waitUntilRunning());
    // calc is optional so that the program is only spawned here, after the skip check, instead of
    // when the fixture is constructed.
    ASSERT_NO_FATAL_FAILURE(calc.emplace().start());
  }

  SinkRecorder recorder;
  // Declared after recorder, so it is destroyed first: the program is killed before the recorder
  // stops.
  std::optional<PromptsOn> calc;
};

TEST_F(SpeechThroughTheWindow, OnePlusTwoEqualsIsHeardAsFourPhrasesInOrder) {
  // Samples recorded before the clicks, including any start-up sound, are left out of the
  // measurement.
  const size_t mark = recorder.size();
  for (const char* key : {"数字1", "加号", "数字2", "等号"})
    ASSERT_NO_FATAL_FAILURE(calc->click(key));
  // 800 ms of quiet after the last loud sample marks the end of the prompts; 20 s bounds the wait.
  ASSERT_TRUE(recorder.waitForSoundThenQuiet(mark, kThreshold, 800ms, 20s)) << "nothing heard";
  const auto sounds = findSounds(recorder.samples(mark), kThreshold, kPhraseGap);

  // The equals key is heard as one phrase: the equals word followed by the result 3, so four keys
  // give four sounds.
  const std::string phrases[] = {"1", std::string(phrases::kAdd), "2",
                                 std::string(phrases::kEquals) + "3"};
  ASSERT_EQ(sounds.size(), std::size(phrases));
  for (size_t i = 0; i < sounds.size(); ++i) {
    EXPECT_NEAR(heardMs(sounds[i]), referenceMs(phrases[i]), 60) << "phrase " << i;
  }
  calc->quit();
}

TEST_F(SpeechThroughTheWindow, ABinaryResultIsHeardDigitByDigit) {
  const size_t mark = recorder.size();
  // Switching to binary is itself announced, which makes six sounds with the four digits and the
  // result.
  ASSERT_NO_FATAL_FAILURE(calc->click("二进制"));
  for (int i = 0; i < 4; ++i)
    ASSERT_NO_FATAL_FAILURE(calc->click("数字1"));
  ASSERT_NO_FATAL_FAILURE(calc->click("等号"));
  ASSERT_TRUE(recorder.waitForSoundThenQuiet(mark, kThreshold, 800ms, 30s)) << "nothing heard";
  const auto sounds = findSounds(recorder.samples(mark), kThreshold, kPhraseGap);
  // The switch, four digits and the result.
  ASSERT_EQ(sounds.size(), 6u);
  const double heard = heardMs(sounds.back());
  // 一一一一, not the decimal quantity 一千一百一十一.
  const std::string result = std::string(phrases::kEquals) + "1111";
  EXPECT_NEAR(heard, referenceMs(result, Radix::Binary), 60);
  // The two readings of the result differ by more than 300 ms, so the 60 ms tolerance above can
  // tell a binary reading from a decimal one.
  EXPECT_GT(referenceMs(result, Radix::Decimal) - referenceMs(result, Radix::Binary), 300);
  calc->quit();
}

TEST(FailureThroughTheWindow, WithoutASoundServerEachPromptShowsTheFailureOnce) {
  // A socket path that does not exist makes every connection to the sound server fail.
  PromptsOn calc({"PULSE_SERVER=unix:/nonexistent/vantrel/native"});
  ASSERT_NO_FATAL_FAILURE(calc.start());
  const std::string title = gbkToUtf8(phrases::kDefaultBoxTitle);  // 信息：
  for (const char* key : {"数字7", "加号"}) {
    SCOPED_TRACE(key);
    ASSERT_NO_FATAL_FAILURE(calc.click(key));
    const auto box = calc.x().waitForWindow(calc.pid(), title, 10s);
    ASSERT_TRUE(box.has_value()) << "no failure message";
    calc.x().requestClose(*box);
    ASSERT_TRUE(calc.x().waitUntilGone(*box, 5s));
    // Once: no second box for the same prompt.
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(calc.x().findWindow(calc.pid(), title).has_value());
  }
  calc.quit();
}

TEST(RecoveryThroughTheWindow, AfterTheSoundServerRestartsTheNextPromptIsHeardWithoutABox) {
  // A server of the test's own, so that stopping and restarting it leaves the shared test server
  // alone; skipped where pulseaudio cannot be started.
  PrivateServer server;
  if (!server.running())
    GTEST_SKIP() << "no pulseaudio here to start a server of the test's own";
  PromptsOn calc({"PULSE_SERVER=" + server.address()});
  ASSERT_NO_FATAL_FAILURE(calc.start());
  const std::string title = gbkToUtf8(phrases::kDefaultBoxTitle);  // 信息：

  // Away: the prompt has no server to play on, and the user is told.
  server.stop();
  std::this_thread::sleep_for(300ms);
  ASSERT_NO_FATAL_FAILURE(calc.click("数字7"));
  const auto box = calc.x().waitForWindow(calc.pid(), title, 10s);
  ASSERT_TRUE(box.has_value()) << "no failure message while the server is away";
  calc.x().requestClose(*box);
  ASSERT_TRUE(calc.x().waitUntilGone(*box, 5s));

  // Back at the same address: the next prompt is heard, with no box.
  server.start();
  ASSERT_TRUE(server.running());
  // The recorder is made only now, against the restarted server's sink, since the old server and
  // its sink were killed with stop().
  SinkRecorder recorder;
  ASSERT_TRUE(recorder.start(PrivateServer::kSink, server.address()));
  ASSERT_TRUE(recorder.waitUntilRunning());
  const size_t mark = recorder.size();
  ASSERT_NO_FATAL_FAILURE(calc.click("数字8"));
  // Only one phrase is expected, so a shorter quiet of 500 ms ends the wait.
  ASSERT_TRUE(recorder.waitForSoundThenQuiet(mark, kThreshold, 500ms, 20s)) << "nothing heard";
  const auto sounds = findSounds(recorder.samples(mark), kThreshold, kPhraseGap);
  // Exactly one sound after the mark: the 8 alone.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(heardMs(sounds[0]), referenceMs("8"), 60);
  EXPECT_FALSE(calc.x().findWindow(calc.pid(), title).has_value());
  calc.quit();
}

}  // namespace
}  // namespace vantrel::espeak
