// The espeak-ng engine's own promises: its voice order and default voice,
// what it does without a sound server, and its silence on stderr.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/gbk.h"
#include "core/phrases.h"
#include "fakes.h"
#include "phrase_audio.h"
#include "private_server.h"
#include "speech/espeak/espeak_speech_engine.h"
#include "speech/espeak/espeak_synth.h"
#include "speech/espeak/phrase_trim.h"
#include "speech/speak_prompt.h"

namespace vantrel::espeak {
namespace {

using namespace std::chrono_literals;

using testing::findSounds;
using testing::gPrivateServer;
using testing::heardMs;
using testing::kPhraseGap;
using testing::kThreshold;
using testing::PrivateServer;
using testing::referenceMs;
using testing::SinkRecorder;

// Ends the test process when the guarded code hangs, so a hang is a failure
// with a reason instead of a test that never finishes.
class Watchdog {
 public:
  explicit Watchdog(const char* what, std::chrono::seconds limit = 10s)
      : thread_([this, what, limit] {
          std::unique_lock lock(mutex_);
          if (!done_cv_.wait_for(lock, limit, [&] { return done_; })) {
            std::fprintf(stderr, "hung: %s\n", what);
            if (const pid_t server = gPrivateServer; server > 0)
              kill(server, SIGKILL);
            std::_Exit(3);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

VoiceInfo voice(const char* id) {
  return {std::string("name of ") + id, id};
}

TEST(PutMandarinPinyinFirst, MovesThePinyinVoiceBeforeTheEnglishOneOnly) {
  struct Case {
    const char* what;
    std::vector<const char*> before;
    std::vector<const char*> after;
  };
  const Case cases[] = {
      {"espeak-ng 1.51 order",
       {"gmw/af", "sit/cmn", "sit/cmn-Latn-pinyin", "sit/yue"},
       {"gmw/af", "sit/cmn-Latn-pinyin", "sit/cmn", "sit/yue"}},
      {"apart",
       {"sit/cmn", "gmw/en", "sit/cmn-Latn-pinyin"},
       {"sit/cmn-Latn-pinyin", "sit/cmn", "gmw/en"}},
      {"already first", {"sit/cmn-Latn-pinyin", "sit/cmn"}, {"sit/cmn-Latn-pinyin", "sit/cmn"}},
      {"no pinyin voice", {"gmw/en", "sit/cmn"}, {"gmw/en", "sit/cmn"}},
      {"no english voice", {"sit/cmn-Latn-pinyin", "gmw/en"}, {"sit/cmn-Latn-pinyin", "gmw/en"}},
      {"neither", {"gmw/en"}, {"gmw/en"}},
      {"none at all", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<VoiceInfo> voices;
    for (const char* id : c.before)
      voices.push_back(voice(id));
    putMandarinPinyinFirst(voices);
    std::vector<std::string> ids;
    for (const VoiceInfo& v : voices)
      ids.push_back(v.identifier);
    EXPECT_EQ(ids, std::vector<std::string>(c.after.begin(), c.after.end())) << c.what;
  }
}

// Where the first sample louder than silence sits; size() when none is.
size_t firstSound(const std::vector<int16_t>& samples) {
  return static_cast<size_t>(
      std::find_if(samples.begin(), samples.end(),
                   [](int16_t s) { return std::abs(s) > PhraseTrim::kSilence; }) -
      samples.begin());
}

TEST(PhraseTrim, LeadingSilenceIsDroppedAndTheEndBecomesTheGap) {
  Synthesizer* synth = Synthesizer::instance();
  if (synth == nullptr)
    GTEST_SKIP() << "espeak-ng cannot start here";
  const int rate = synth->sampleRate();
  const size_t leadIn = static_cast<size_t>(rate * PhraseTrim::kLeadInMs / 1000);
  const size_t gap = static_cast<size_t>(rate * PhraseTrim::kGapMs / 1000);
  for (const char* utf8 : {"等于十二", "七", "加", "十进制转十六进制"}) {
    std::vector<int16_t> rendered;
    std::vector<int16_t> played;
    PhraseTrim trim(rate, [&](std::span<const int16_t> s) {
      played.insert(played.end(), s.begin(), s.end());
      return true;
    });
    ASSERT_TRUE(synth->render("sit/cmn-Latn-pinyin", utf8, [&](std::span<const int16_t> s) {
      rendered.insert(rendered.end(), s.begin(), s.end());
      return trim.add(s);
    }));
    ASSERT_TRUE(trim.finish());
    // What there is to trim: espeak-ng's own silence in front of the sound.
    const size_t first = firstSound(rendered);
    ASSERT_GT(first, leadIn * 5) << utf8;
    const auto last = static_cast<size_t>(
        std::find_if(rendered.rbegin(), rendered.rend(),
                     [](int16_t s) { return std::abs(s) > PhraseTrim::kSilence; }) -
        rendered.rbegin());
    const size_t soundEnd = rendered.size() - last;

    // Played: the lead-in, then every sample from the first sound to the
    // last as rendered, then the gap: the quiet that followed, cut or
    // filled up to its length.
    EXPECT_EQ(firstSound(played), leadIn) << utf8;
    ASSERT_EQ(played.size(), soundEnd - (first - leadIn) + gap) << utf8;
    EXPECT_TRUE(std::equal(played.begin(), played.end() - static_cast<ptrdiff_t>(gap),
                           rendered.begin() + static_cast<ptrdiff_t>(first - leadIn)))
        << utf8;
    EXPECT_TRUE(std::all_of(played.end() - static_cast<ptrdiff_t>(gap), played.end(),
                            [](int16_t s) { return std::abs(s) <= PhraseTrim::kSilence; }))
        << utf8;
  }
}

class OpenEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.open();
    if (!engine_.isOpen())
      GTEST_SKIP() << "the espeak-ng engine cannot open here (no sound server?)";
  }
  EspeakSpeechEngine engine_;
};

// Mandarin phonemes carry tone numbers; an English fallback shows as "(en)".
struct PhonemeCase {
  const char* what;
  std::string_view phrase;
  std::vector<const char*> syllables;
};
const PhonemeCase kMandarin[] = {
    {"jia1", phrases::kAdd, {"tS;'iA55"}},
    {"deng3 yu2", phrases::kEquals, {"t'@214N", "y35"}},
    {"shi2 jin4 zhi4 zhuan3 shi2 liu4 jin4 zhi4", phrases::kDecToHex, {"ts.'ua214n", "l'iou51"}},
};

TEST_F(OpenEngine, DefaultVoiceSpeaksThePromptsInMandarin) {
  EXPECT_EQ(engine_.currentVoiceName(), "Chinese (Mandarin, latin as Pinyin)");
  const std::vector<Text> voices = engine_.listVoices();
  const auto pinyin =
      std::find(voices.begin(), voices.end(), "Chinese (Mandarin, latin as Pinyin)");
  const auto english =
      std::find(voices.begin(), voices.end(), "Chinese (Mandarin, latin as English)");
  ASSERT_NE(english, voices.end());
  EXPECT_LT(pinyin, english);

  // Every Chinese prompt, without a switch into another language.
  const std::string_view prompts[] = {
      phrases::kAdd,       phrases::kSubtract, phrases::kMultiply, phrases::kDivide,
      phrases::kBackspace, phrases::kPoint,    phrases::kClear,    phrases::kEquals,
      phrases::kDecToHex,  phrases::kBinToHex, phrases::kOctToHex, phrases::kDecToOct,
      phrases::kHexToOct,  phrases::kBinToOct, phrases::kDecToBin, phrases::kHexToBin,
      phrases::kOctToBin,  phrases::kHexToDec, phrases::kBinToDec, phrases::kOctToDec};
  for (std::string_view p : prompts) {
    const std::string phonemes = engine_.phonemes(Text(p));
    EXPECT_EQ(phonemes.find('('), std::string::npos) << gbkToUtf8(p) << ": " << phonemes;
  }
  for (const PhonemeCase& c : kMandarin) {
    const std::string phonemes = engine_.phonemes(Text(c.phrase));
    EXPECT_EQ(phonemes.find("(en)"), std::string::npos) << c.what << ": " << phonemes;
    for (const char* syllable : c.syllables)
      EXPECT_NE(phonemes.find(syllable), std::string::npos) << c.what << ": " << phonemes;
  }
}

// What espeak-ng makes of a UTF-8 text in the voice with this identifier.
std::string phonemesOf(const char* voice, const char* utf8) {
  return Synthesizer::instance()->phonemes(voice, utf8);
}

// Phonemes without tone numbers: what is left when only the tone differs.
std::string toneless(std::string phonemes) {
  std::erase_if(phonemes, [](char c) { return c >= '0' && c <= '9'; });
  return phonemes;
}

struct VoiceUnderTest {
  const char* name;
  const char* identifier;
};
constexpr VoiceUnderTest kPinyin = {"Chinese (Mandarin, latin as Pinyin)", "sit/cmn-Latn-pinyin"};
constexpr VoiceUnderTest kCantonese = {"Chinese (Cantonese)", "sit/yue"};
constexpr VoiceUnderTest kJyutping = {"Chinese (Cantonese, latin as Jyutping)",
                                      "sit/yue-Latn-jyutping"};
constexpr VoiceUnderTest kMandarinEnglish = {"Chinese (Mandarin, latin as English)", "sit/cmn"};
constexpr VoiceUnderTest kEnglish = {"English (Great Britain)", "gmw/en"};

TEST_F(OpenEngine, ChineseVoicesSayNumbersInWords) {
  struct Case {
    VoiceUnderTest voice;
    const char* phrase;  // UTF-8, as the calculator would have it
    Radix radix;
    const char* heard;  // what the voice must say
  };
  const Case cases[] = {
      {kPinyin, "等于-333", Radix::Decimal, "等于负三百三十三"},
      {kPinyin, "等于3.5", Radix::Decimal, "等于三点五"},
      {kPinyin, "等于109", Radix::Decimal, "等于一百零九"},
      {kPinyin, "等于1.5e-005", Radix::Decimal, "等于一点五乘以十的负五次方"},
      {kPinyin, "等于11111111", Radix::Binary, "等于一一一一一一一一"},
      {kPinyin, "等于A1", Radix::Hexadecimal, "等于A一"},
      {kPinyin, "加", Radix::Hexadecimal, "加"},
      {kCantonese, "等于-333", Radix::Decimal, "等于负三百三十三"},
      {kCantonese, "等于AB", Radix::Hexadecimal, "等于eh bee"},
      {kJyutping, "等于-3.5", Radix::Decimal, "等于负三点五"},
      {kJyutping, "等于1e+020", Radix::Decimal, "等于一乘以十的二十次方"},
      // Any other voice is given the phrase as it is.
      {kMandarinEnglish, "等于-333", Radix::Decimal, "等于-333"},
      {kEnglish, "等于-333", Radix::Decimal, "等于-333"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine_.selectVoice(c.voice.name)) << c.voice.name;
    engine_.setReadingRadix(c.radix);
    EXPECT_EQ(engine_.phonemes(utf8ToGbk(c.phrase)), phonemesOf(c.voice.identifier, c.heard))
        << c.voice.identifier << ": " << c.phrase;
  }
}

// How often needle occurs in haystack, without overlaps.
size_t occurrences(std::string_view haystack, std::string_view needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size()))
    ++n;
  return n;
}

TEST_F(OpenEngine, EveryLetterOfARunIsSaid) {
  // espeak-ng's Mandarin says a run of one letter, each said alone, as three
  // at most. The phonemes of the whole result are counted, letter by letter
  // and digit by digit, so a run folded or a letter lost shows as a count.
  // Phonemes without stress marks and tones, which change within a run.
  struct Voice {
    VoiceUnderTest voice;
    const char* f;  // the letter name F
    const char* a;  // the letter name A
    const char* zero;
    const char* seven;
  };
  const Voice voices[] = {
      {kPinyin, "aif", "ei", "liN", "tS;hi"},
      {kCantonese, "Ef", "eI", "ling", "cat"},
  };
  struct Run {
    const char* result;
    size_t f, a, zero, seven;
  };
  const Run runs[] = {
      {"等于FFFFFFFF", 8, 0, 0, 0},
      {"等于7FFFFFFF", 7, 0, 0, 1},
      {"等于AAAA", 0, 4, 0, 0},
      {"等于FFFF0000", 4, 0, 4, 0},
  };
  engine_.setReadingRadix(Radix::Hexadecimal);
  for (const Voice& v : voices) {
    ASSERT_TRUE(engine_.selectVoice(v.voice.name)) << v.voice.name;
    for (const Run& r : runs) {
      std::string said = toneless(engine_.phonemes(utf8ToGbk(r.result)));
      std::erase_if(said, [](char c) { return c == '\'' || c == ','; });
      const std::string where = std::string(v.voice.identifier) + ": " + r.result + " " + said;
      EXPECT_EQ(occurrences(said, v.f), r.f) << where;
      EXPECT_EQ(occurrences(said, v.a), r.a) << where;
      EXPECT_EQ(occurrences(said, v.zero), r.zero) << where;
      EXPECT_EQ(occurrences(said, v.seven), r.seven) << where;
    }
  }
}

TEST_F(OpenEngine, NoLetterSoundsLikeADigit) {
  for (const VoiceUnderTest& voice : {kPinyin, kCantonese}) {
    ASSERT_TRUE(engine_.selectVoice(voice.name));
    for (char letter = 'A'; letter <= 'F'; ++letter) {
      const std::string said = toneless(engine_.phonemes(Text(1, letter)));
      for (char digit = '0'; digit <= '9'; ++digit)
        EXPECT_NE(said, toneless(engine_.phonemes(Text(1, digit))))
            << voice.name << ": " << letter << " and " << digit;
    }
  }
}

TEST_F(OpenEngine, SelectedVoiceSpeaksUntilReopen) {
  ASSERT_TRUE(engine_.selectVoice("Chinese (Mandarin, latin as English)"));
  EXPECT_EQ(engine_.currentVoiceName(), "Chinese (Mandarin, latin as English)");
  EXPECT_NE(engine_.phonemes(Text(phrases::kAdd)).find("(en)"), std::string::npos);

  EXPECT_FALSE(engine_.selectVoice("chinese (mandarin, latin as pinyin)"));
  EXPECT_EQ(engine_.currentVoiceName(), "Chinese (Mandarin, latin as English)");

  engine_.reopen();
  EXPECT_EQ(engine_.currentVoiceName(), "Chinese (Mandarin, latin as Pinyin)");
  EXPECT_EQ(engine_.phonemes(Text(phrases::kAdd)).find("(en)"), std::string::npos);
}

TEST_F(OpenEngine, NamesAreGbk) {
  // espeak-ng's names are UTF-8; "Māori" must reach the voice list in GBK,
  // where ā is A8 A1, and select by those bytes.
  const std::vector<Text> voices = engine_.listVoices();
  const Text maori = "M\xA8\xA1ori";
  ASSERT_NE(std::find(voices.begin(), voices.end(), maori), voices.end());
  EXPECT_TRUE(engine_.selectVoice(maori));
  EXPECT_FALSE(engine_.selectVoice("M\xC4\x81ori"));  // the UTF-8 bytes
}

struct NoSpeaker final : PromptSwitch {
  bool promptsOn() const override { return true; }
};

TEST(NoSoundServer, OpenLeavesTheEngineEmptyAndEveryPromptReportsOnce) {
  const ScopedEnv server("PULSE_SERVER", "unix:/nonexistent/vantrel/native");
  EspeakSpeechEngine engine;
  NoSpeaker on;
  vantrel::testing::FakeLoop loop;
  PromptSpeaker speaker(on, engine, loop);
  const std::string_view prompts[] = {"7", phrases::kAdd, phrases::kDecToHex};
  {
    // The first prompt comes at once, while the engine may still be finding
    // out that there is no server.
    const Watchdog watchdog("open without a sound server, then prompts");
    engine.open();
    for (std::string_view p : prompts)
      speaker.speakPrompt(Text(p));
  }
  ASSERT_EQ(loop.boxes.size(), 3u);
  for (const auto& [text, title] : loop.boxes) {
    EXPECT_EQ(text, phrases::kSpeechFailed);
    EXPECT_FALSE(title.has_value());
  }
  EXPECT_FALSE(engine.isOpen());
  EXPECT_TRUE(engine.listVoices().empty());
  EXPECT_FALSE(engine.selectVoice("Chinese (Mandarin, latin as Pinyin)"));
}

TEST(NoSoundServer, ServerThatNeverAnswersTimesOut) {
  // A socket that accepts connections and never says a word.
  const auto dir =
      std::filesystem::temp_directory_path() / ("vantrel-mute-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "native").string();
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);

  EspeakSpeechEngine engine({.server = "unix:" + path, .connectTimeout = 300ms});
  {
    const Watchdog watchdog("open with a server that never answers");
    engine.open();
    EXPECT_FALSE(engine.isOpen());
  }
  EXPECT_FALSE(engine.speak("1"));
  close(fd);
  std::filesystem::remove_all(dir);
}

TEST(NoSoundServer, ReopenTriesAgain) {
  EspeakSpeechEngine engine;
  {
    const ScopedEnv server("PULSE_SERVER", "unix:/nonexistent/vantrel/native");
    engine.open();
    ASSERT_FALSE(engine.isOpen());
  }
  engine.reopen();
  if (!engine.isOpen())
    GTEST_SKIP() << "no sound server here to come back to";
  EXPECT_TRUE(engine.speak("1"));
}

// Speaks "1" until the engine refuses, as it does once it has noticed that
// its server went away; false when it never does.
bool refusesSoon(EspeakSpeechEngine& engine) {
  for (int i = 0; i < 100; ++i) {
    if (!engine.speak("1"))
      return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// An engine open on a sound server of the test's own.
class SoundServerGoesAway : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.running())
      GTEST_SKIP() << "no pulseaudio here to start a server of the test's own";
    engine.open();
    ASSERT_TRUE(engine.isOpen());
  }

  PrivateServer server;
  EspeakSpeechEngine engine{{.server = server.address()}};
};

TEST_F(SoundServerGoesAway, PhrasesAreRefusedAndCloseReturns) {
  ASSERT_TRUE(engine.speak(Text(phrases::kDecToHex)));
  ASSERT_TRUE(engine.speak(Text(phrases::kHexToDec)));
  std::this_thread::sleep_for(200ms);
  server.stop();

  // The next prompts are refused, so the user is told.
  EXPECT_TRUE(refusesSoon(engine));
  const Watchdog watchdog("close after the sound server went away");
  engine.close();
  EXPECT_FALSE(engine.isOpen());
}

TEST_F(SoundServerGoesAway, ThePhrasesAfterItIsBackAreHeard) {
  server.stop();
  ASSERT_TRUE(refusesSoon(engine));

  // Back at the same address, as a desktop restarts its server: the next
  // phrase connects again, and the stream it opens serves the ones after.
  server.start();
  ASSERT_TRUE(server.running());
  SinkRecorder recorder;
  ASSERT_TRUE(recorder.start(PrivateServer::kSink, server.address()));
  ASSERT_TRUE(recorder.waitUntilRunning());
  const size_t mark = recorder.size();
  const Text said[] = {Text(phrases::kAdd), Text(phrases::kEquals) + "12"};
  for (const Text& p : said)
    ASSERT_TRUE(engine.speak(p));
  ASSERT_TRUE(recorder.waitForSoundThenQuiet(mark, kThreshold, 500ms, 20s)) << "nothing heard";
  const auto sounds = findSounds(recorder.samples(mark), kThreshold, kPhraseGap);
  ASSERT_EQ(sounds.size(), std::size(said));
  for (size_t i = 0; i < sounds.size(); ++i) {
    EXPECT_NEAR(heardMs(sounds[i]), referenceMs(said[i]), 60) << "phrase " << i;
  }
}

// open() returns before the sound server has answered; what needs the
// outcome waits for it, and close() does not.
TEST(SlowSoundServer, CloseCutsStartingUpShort) {
  PrivateServer server;
  if (!server.running())
    GTEST_SKIP() << "no pulseaudio here to start a server of the test's own";
  server.pause();
  // Far longer than the watchdog: neither call may wait for the server.
  EspeakSpeechEngine engine({.server = server.address(), .connectTimeout = 60s});
  // At once, the worker is still starting the synthesiser; a while later it
  // waits for the server's answer.
  for (const auto delay : {0ms, 300ms}) {
    {
      const Watchdog watchdog("open and close while the server does not answer");
      engine.open();
      std::this_thread::sleep_for(delay);
      engine.close();
    }
    EXPECT_FALSE(engine.isOpen()) << delay.count() << " ms";
    EXPECT_FALSE(engine.speak("1")) << delay.count() << " ms";
    EXPECT_TRUE(engine.listVoices().empty()) << delay.count() << " ms";
  }

  // Once the server answers again, a new attempt opens as usual.
  server.resume();
  engine.reopen();
  EXPECT_TRUE(engine.isOpen());
}

TEST(SlowSoundServer, SpeakRightAfterOpenWaitsForTheAnswer) {
  PrivateServer server;
  if (!server.running())
    GTEST_SKIP() << "no pulseaudio here to start a server of the test's own";
  server.pause();
  EspeakSpeechEngine engine({.server = server.address()});
  engine.open();
  std::thread answer([&] {
    std::this_thread::sleep_for(300ms);
    server.resume();
  });
  const Watchdog watchdog("speak while the server is slow to answer");
  // The first prompt comes before the engine is ready: it is taken, not
  // refused and not lost.
  EXPECT_TRUE(engine.speak(Text(phrases::kAdd)));
  answer.join();
  EXPECT_TRUE(engine.isOpen());
  EXPECT_EQ(engine.currentVoiceName(), "Chinese (Mandarin, latin as Pinyin)");
  EXPECT_TRUE(engine.speak("1"));
  engine.close();
}

// Runs body with the process's stderr descriptor going to a file; what
// arrived there.
std::string stderrDuring(const std::function<void()>& body) {
  char path[] = "/tmp/vantrel-stderr-XXXXXX";
  const int file = mkstemp(path);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  body();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path);
  return text.str();
}

// Whether a thread may have descriptors of its own here; a container's
// system call filter can forbid it, and then espeak-ng's notes on voices it
// finds half installed reach stderr.
bool threadsCanOwnDescriptors() {
  bool can = false;
  std::thread([&] { can = unshare(CLONE_FILES) == 0; }).join();
  return can;
}

// espeak-ng says nothing on stderr, and this thread's own messages all get
// there while the engine's thread makes speech.
TEST(Quiet, NothingOfEspeakNgReachesStderrAndEverythingElseDoes) {
  const bool everyVoice = threadsCanOwnDescriptors();
  struct Case {
    const char* what;
    const char* server;  // nullptr: the test's own
  };
  const Case cases[] = {{"with a sound server", nullptr},
                        {"without one", "unix:/nonexistent/vantrel/native"}};
  for (const Case& c : cases) {
    const ScopedEnv server("PULSE_SERVER",
                           c.server != nullptr ? c.server : std::getenv("PULSE_SERVER"));
    std::string expected;
    const std::string said = stderrDuring([&] {
      EspeakSpeechEngine engine;
      engine.open();
      // Every voice once, half-supported languages included.
      for (const Text& name : everyVoice ? engine.listVoices() : std::vector<Text>{})
        engine.selectVoice(name);
      engine.reopen();
      for (int i = 0; i < 10; ++i)
        engine.speak(i % 2 == 0 ? Text(phrases::kEquals) + "12" : Text(phrases::kDecToHex));
      for (int i = 0; i < 1000; ++i) {
        const std::string line = std::to_string(i) + "\n";
        std::fputs(line.c_str(), stderr);
        expected += line;
        std::this_thread::sleep_for(300us);
      }
      engine.close();
    });
    EXPECT_EQ(said, expected) << c.what;
  }
  if (!everyVoice)
    GTEST_SKIP() << "threads cannot have descriptors of their own here: voices not loaded";
}

}  // namespace
}  // namespace vantrel::espeak
