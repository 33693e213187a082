// How soon a spoken prompt is heard. Prints, over repeated runs on a warm
// sink: the time speak() takes on the calling thread, and the time from the
// request to the first audible sample recorded at the sink, for the
// espeak-ng engine beside the espeak-ng command line, spd-say (Speech
// Dispatcher, server already running) and paplay of a ready WAV file, the
// audio path's own floor. Also how long opening the engine takes. The same
// for the Speech Dispatcher engine, against a private server. And for both
// engines, how long ten digits clicked within a second go on speaking after
// the last click.
//
// Run through bench/speech_latency.sh, inside the private test sound server.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/gbk.h"
#include "core/phrases.h"
#include "speech/espeak/espeak_speech_engine.h"
#include "speech/espeak/espeak_synth.h"
#include "speech/espeak/tests/private_server.h"
#include "speech/espeak/tests/sink_recorder.h"
#include "speech/speechd/speechd_speech_engine.h"
#include "speech/speechd/tests/private_speechd.h"

using namespace std::chrono_literals;
using vantrel::Text;
using vantrel::espeak::EspeakSpeechEngine;
using vantrel::espeak::Synthesizer;
using vantrel::espeak::testing::Clock;
using vantrel::espeak::testing::PrivateServer;
using vantrel::espeak::testing::SinkRecorder;
using vantrel::speechd::SpeechdSpeechEngine;
using vantrel::speechd::testing::PrivateSpeechd;

namespace {

constexpr int kThreshold = 200;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Stats {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  double at(double q) const {
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
  }
  void print(const char* what, const char* unit, double scale = 1) const {
    if (values.empty()) {
      std::printf("  %-44s (not measured)\n", what);
      return;
    }
    std::printf("  %-44s median %8.3f  min %8.3f  p90 %8.3f  max %8.3f %s  (n=%zu)\n", what,
                at(0.5) * scale, at(0) * scale, at(0.9) * scale, at(1) * scale, unit,
                values.size());
  }
};

pid_t spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool onPath(const char* program) {
  const std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// Waits until the sink has been quiet for a while, so a run starts clean:
// Speech Dispatcher reports a message's end about 0.3 s after its last
// sound, and until then a new message waits for it.
void waitForQuiet(SinkRecorder& rec) {
  const size_t window = SinkRecorder::kRate * 700 / 1000;
  const auto deadline = Clock::now() + 20s;
  while (Clock::now() < deadline) {
    const size_t n = rec.size();
    if (n > window) {
      const auto tail = rec.samples(n - window);
      if (std::none_of(tail.begin(), tail.end(),
                       [](int16_t s) { return std::abs(s) > kThreshold; }))
        return;
    }
    std::this_thread::sleep_for(20ms);
  }
}

// Time from start() to the first audible sample at the sink, in ms, as the
// recorder received it (-1 when nothing was heard); then waits for the sound
// to end.
void timeToSound(SinkRecorder& rec, Stats& into, const std::function<void()>& start) {
  waitForQuiet(rec);
  const size_t mark = rec.size();
  const auto t0 = Clock::now();
  start();
  const auto deadline = t0 + 5s;
  std::optional<Clock::time_point> heard;
  while (!heard && Clock::now() < deadline) {
    heard = rec.firstSound(mark, kThreshold);
    if (!heard)
      std::this_thread::sleep_for(1ms);
  }
  into.add(heard ? msBetween(t0, *heard) : -1);
  rec.waitForSoundThenQuiet(mark, kThreshold, 300ms, 10s);
}

void timeCommand(SinkRecorder& rec, Stats& into, const std::vector<std::string>& args) {
  pid_t pid = -1;
  timeToSound(rec, into, [&] { pid = spawn(args); });
  if (pid > 0)
    waitpid(pid, nullptr, 0);
}

void writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// The digit keys pause 100 ms before they speak, so clicks 100 ms apart
// reach speak() 100 ms after each click. Measured from the last click to
// the last audible sample at the sink: how long a fast typist waits for the
// speech to catch up.
Stats timeBurst(SinkRecorder& rec, vantrel::SpeechEngine& engine, int runs) {
  Stats burst;
  for (int i = 0; i < runs; ++i) {
    waitForQuiet(rec);
    const size_t mark = rec.size();
    const auto firstClick = Clock::now();
    for (int k = 0; k < 10; ++k) {
      std::this_thread::sleep_until(firstClick + (k + 1) * 100ms);
      engine.speak(Text(1, "1234567890"[k]));
    }
    rec.waitForSoundThenQuiet(mark, kThreshold, 800ms, 30s);
    const auto end = rec.lastSound(mark, kThreshold);
    burst.add(end ? msBetween(firstClick + 900ms, *end) : -1);
  }
  return burst;
}

// The Speech Dispatcher engine against a server of the benchmark's own,
// started and warmed up before timing: opening, speak() on the calling
// thread, request to sound, the burst.
void benchSpeechd(SinkRecorder& rec, const Text& phrase, int runs) {
  std::printf("\nSpeech Dispatcher engine (private server, espeak-ng module)\n");
  PrivateSpeechd server;
  if (!server.running()) {
    std::printf("  (speech-dispatcher did not start)\n");
    return;
  }
  SpeechdSpeechEngine engine({server.address(), false});
  Stats open;
  Stats ready;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    engine.reopen();
    open.add(msBetween(t0, Clock::now()));
    engine.listVoices();
    ready.add(msBetween(t0, Clock::now()));
  }
  open.print("open() on the calling thread (connect)", "ms");
  ready.print("open until the voice list is read", "ms");
  if (!engine.isOpen())
    return;
  Stats warmUp;
  timeToSound(rec, warmUp, [&] { engine.speak(phrase); });

  Stats call;
  for (int i = 0; i < runs; ++i) {
    waitForQuiet(rec);
    const auto t0 = Clock::now();
    engine.speak(phrase);
    call.add(msBetween(t0, Clock::now()) * 1000.0);
  }
  call.print("speak() on the calling thread", "us");

  Stats heard;
  for (int i = 0; i < runs; ++i)
    timeToSound(rec, heard, [&] { engine.speak(phrase); });
  heard.print("request to first audible sample", "ms");

  timeBurst(rec, engine, runs).print("ten digits: last click to the end", "ms");

  // The command line client against the same server, voice and priority:
  // what the server itself takes from request to sound, process start-up
  // included.
  Stats command;
  if (onPath("spd-say")) {
    setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
    const std::string utf8 = vantrel::gbkToUtf8(phrase);
    for (int i = 0; i < runs; ++i)
      timeCommand(rec, command,
                  {"spd-say", "-P", "message", "-y", "Chinese (Mandarin, latin as Pinyin)", utf8});
    unsetenv("SPEECHD_ADDRESS");
  }
  command.print("spd-say, same server, voice and priority", "ms");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const Text phrase(vantrel::phrases::kAdd);  // 加
  const std::string utf8 = vantrel::gbkToUtf8(phrase);

  SinkRecorder rec;
  if (!rec.start() || !rec.waitUntilRunning()) {
    std::fprintf(stderr, "cannot record the test sink (run inside scripts/with-test-env.sh)\n");
    return 1;
  }

  std::printf("Opening the engine (before the main window exists)\n");
  auto t0 = Clock::now();
  EspeakSpeechEngine engine;
  engine.open();
  const double firstOpen = msBetween(t0, Clock::now());
  // isOpen() waits for the start-up on the engine's own thread.
  if (!engine.isOpen()) {
    std::fprintf(stderr, "the engine does not open here\n");
    return 1;
  }
  const double firstReady = msBetween(t0, Clock::now());
  std::printf("  %-44s %8.3f ms\n", "first open() on the calling thread", firstOpen);
  std::printf("  %-44s %8.3f ms\n", "first open until ready (synth, voices, server)", firstReady);
  Stats reopen;
  Stats reopenReady;
  for (int i = 0; i < runs; ++i) {
    t0 = Clock::now();
    engine.reopen();
    reopen.add(msBetween(t0, Clock::now()));
    engine.isOpen();
    reopenReady.add(msBetween(t0, Clock::now()));
  }
  reopen.print("reopen() on the calling thread", "ms");
  reopenReady.print("reopen until ready (stream, default voice)", "ms");

  std::printf("\nclose() on the calling thread\n");
  Stats closeIdle;
  Stats closePlaying;
  Stats closeStarting;
  for (int i = 0; i < runs; ++i) {
    t0 = Clock::now();
    engine.close();
    closeIdle.add(msBetween(t0, Clock::now()));
    engine.open();
    for (int k = 0; k < 20; ++k)
      engine.speak(phrase);
    std::this_thread::sleep_for(100ms);
    t0 = Clock::now();
    engine.close();
    closePlaying.add(msBetween(t0, Clock::now()));
    engine.open();
    t0 = Clock::now();
    engine.close();
    closeStarting.add(msBetween(t0, Clock::now()));
    engine.open();
    engine.isOpen();
  }
  closeIdle.print("idle", "ms");
  closePlaying.print("a phrase playing, 19 more queued", "ms");
  closeStarting.print("right after open(), still starting", "ms");

  Synthesizer* synth = Synthesizer::instance();
  Stats makeAll;
  std::vector<int16_t> audio;
  for (int i = 0; i < runs; ++i) {
    audio.clear();
    t0 = Clock::now();
    synth->render("sit/cmn-Latn-pinyin", utf8, [&](std::span<const int16_t> s) {
      audio.insert(audio.end(), s.begin(), s.end());
      return true;
    });
    makeAll.add(msBetween(t0, Clock::now()));
  }
  size_t lead = 0;
  while (lead < audio.size() && std::abs(audio[lead]) <= 64)
    ++lead;
  std::printf("\nespeak-ng making \"%s\"\n", utf8.c_str());
  makeAll.print("whole phrase", "ms");
  std::printf("  %-44s %8.1f ms\n", "leading silence in its output",
              static_cast<double>(lead) * 1000.0 / synth->sampleRate());

  std::printf("\nspeak() on the calling thread (phrases queue up behind each other)\n");
  Stats call;
  Stats callResult;
  // A result the Mandarin voice is given in words: 等于负一百二十三万四千五百六十七点八九.
  const Text result = Text(vantrel::phrases::kEquals) + "-1234567.89";
  for (int round = 0; round < runs; ++round) {
    for (int i = 0; i < 50; ++i) {
      t0 = Clock::now();
      engine.speak(phrase);
      call.add(msBetween(t0, Clock::now()) * 1000.0);
      t0 = Clock::now();
      engine.speak(result);
      callResult.add(msBetween(t0, Clock::now()) * 1000.0);
    }
    engine.reopen();  // drops the backlog
  }
  call.print("speak()", "us");
  callResult.print("speak() of a result read out in words", "us");

  std::printf("\nRequest to first audible sample at the sink, \"%s\", warm sink\n", utf8.c_str());
  Stats ours;
  for (int i = 0; i < runs; ++i)
    timeToSound(rec, ours, [&] { engine.speak(phrase); });
  ours.print("EspeakSpeechEngine::speak", "ms");

  const std::string wav = "/tmp/vantrel-bench-" + std::to_string(getpid()) + ".wav";
  writeWav(wav, std::vector<int16_t>(audio.begin() + static_cast<ptrdiff_t>(lead), audio.end()),
           synth->sampleRate());
  Stats paplay;
  if (onPath("paplay")) {
    for (int i = 0; i < runs; ++i)
      timeCommand(rec, paplay, {"paplay", wav});
  }
  paplay.print("paplay of the WAV, silence trimmed (floor)", "ms");
  std::remove(wav.c_str());

  Stats cli;
  if (onPath("espeak-ng")) {
    for (int i = 0; i < runs; ++i)
      timeCommand(rec, cli, {"espeak-ng", "-v", "cmn-latn-pinyin", utf8});
  }
  cli.print("espeak-ng command line", "ms");

  Stats spd;
  if (onPath("spd-say") && onPath("speech-dispatcher")) {
    // A server of our own in the private runtime directory, started and
    // warmed up before timing, stopped at the end.
    const pid_t server = spawn({"speech-dispatcher", "-s", "-t", "0"});
    std::this_thread::sleep_for(1s);
    Stats warmUp;
    timeCommand(rec, warmUp, {"spd-say", "-w", "-l", "zh", utf8});
    for (int i = 0; i < runs; ++i)
      timeCommand(rec, spd, {"spd-say", "-l", "zh", utf8});
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }
  spd.print("spd-say (Speech Dispatcher running)", "ms");
  std::printf("\nTen digit keys clicked within a second (100 ms apart), \"1\" to \"0\"\n");
  timeBurst(rec, engine, runs).print("EspeakSpeechEngine: last click to the end", "ms");

  benchSpeechd(rec, phrase, runs);

  // After the sound server went away, speak() asks whether one takes
  // connections again; the event thread waits that long.
  std::printf("\nspeak() on the calling thread once the sound server went away\n");
  Stats away;
  Stats back;
  {
    PrivateServer server;
    EspeakSpeechEngine restarted({.server = server.address()});
    for (int i = 0; i < runs && server.running(); ++i) {
      restarted.reopen();
      if (!restarted.isOpen())
        break;
      server.stop();
      std::this_thread::sleep_for(200ms);
      t0 = Clock::now();
      const bool refused = !restarted.speak(phrase);
      away.add(refused ? msBetween(t0, Clock::now()) * 1000.0 : -1);
      server.start();
      t0 = Clock::now();
      const bool taken = restarted.speak(phrase);
      back.add(taken ? msBetween(t0, Clock::now()) * 1000.0 : -1);
      std::this_thread::sleep_for(300ms);
    }
  }
  away.print("still away: refused", "us");
  back.print("back at the same address: taken", "us");

  // On a real sound card the sink's own latency comes on top of the figures
  // above; with the engine's stream open the server runs the sink at this.
  if (FILE* p = popen("pactl list sinks 2>/dev/null | grep -o 'configured [0-9]*'", "r")) {
    unsigned long us = 0;
    if (std::fscanf(p, "configured %lu", &us) == 1)
      std::printf("\n  %-44s %8.1f ms\n", "sink latency configured for the engine's stream",
                  static_cast<double>(us) / 1000.0);
    pclose(p);
  }
  std::printf("\n(-1: nothing was heard within 5 s)\n");
  engine.close();
  return 0;
}
