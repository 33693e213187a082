#include "speech/speechd/speechd_speech_engine.h"

#include <fcntl.h>
#include <libspeechd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <future>
#include <string_view>
#include <system_error>
#include <thread>

#include "core/gbk.h"
#include "speech/espeak/chinese_voices.h"
#include "speech/reading/phrase_reading.h"
#include "speech/speechd/speechd_voices.h"

extern char** environ;

namespace vantrel::speechd {
namespace {

// The client's name in the server's terms: a user can give Vantrel a rate or
// voice of its own in speechd.conf ("BeginClient "*:vantrel:*"").
constexpr const char* kClientName = "vantrel";
constexpr const char* kConnectionName = "prompts";
constexpr const char* kUnixSocket = "unix_socket:";

// libspeechd writes to its socket with write(), so a server that has gone
// away would raise SIGPIPE and end the program. For the length of a call
// the signal is held back on this thread and one it raised is taken away
// unseen; the failed write then shows as the call's failure.
class HoldSigpipe {
 public:
  HoldSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~HoldSigpipe() {
    if (!wasPending_) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  HoldSigpipe(const HoldSigpipe&) = delete;
  HoldSigpipe& operator=(const HoldSigpipe&) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool wasPending_ = false;
};

// The server's voice list, read from its reply line by line. The espeak-ng
// module lists over thirteen thousand entries; libspeechd's own reader
// searches the rest of the reply for each line's end, which sanitiser
// builds check in full every time, so reading it there took minutes.
std::vector<ServerVoice> serverVoices(SPDConnection* c) {
  std::vector<ServerVoice> listed;
  char* reply = nullptr;
  {
    HoldSigpipe hold;
    reply = spd_send_data(c, "LIST SYNTHESIS_VOICES\r\n", SPD_WAIT_REPLY);
  }
  if (reply == nullptr)
    return listed;
  // "249-name\tlanguage\tvariant" lines, then "249 OK VOICE LIST SENT".
  std::string_view rest(reply);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    if (line.size() < 4 || !line.starts_with("249-"))
      continue;
    line.remove_prefix(4);
    ServerVoice v;
    const size_t tab1 = line.find('\t');
    v.name = line.substr(0, tab1);
    if (tab1 != std::string_view::npos) {
      const std::string_view more = line.substr(tab1 + 1);
      const size_t tab2 = more.find('\t');
      v.language = more.substr(0, tab2);
      if (tab2 != std::string_view::npos)
        v.variant = more.substr(tab2 + 1);
    }
    listed.push_back(std::move(v));
  }
  std::free(reply);
  return listed;
}

// Whether a server listens on the Unix socket at path.
bool takesConnections(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof(address.sun_path))
    return false;
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  const bool accepted =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return accepted;
}

// Starts a server at path the way clients start one on demand: the command
// SPEECHD_CMD names, or speech-dispatcher, in its spawn mode, which returns
// once the server takes connections, and which does nothing where the
// user's configuration disables starting on demand.
bool startServer(const std::string& path) {
  const char* command = std::getenv("SPEECHD_CMD");
  if (command == nullptr || *command == '\0')
    command = "speech-dispatcher";
  const char* argv[] = {command,       "--spawn",       "--communication-method",
                        "unix_socket", "--socket-path", path.c_str(),
                        nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, command, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0)
    return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

class SpeechdSpeechEngine::Connection {
 public:
  explicit Connection(SPDConnection* c) : c_(c) {}
  ~Connection() {
    HoldSigpipe hold;
    spd_close(c_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  SPDConnection* get() const { return c_; }

 private:
  SPDConnection* c_;
};

SpeechdSpeechEngine::SpeechdSpeechEngine(EngineOptions options) : options_(std::move(options)) {}

SpeechdSpeechEngine::~SpeechdSpeechEngine() {
  close();
}

std::unique_ptr<SpeechdSpeechEngine::Connection> SpeechdSpeechEngine::connect(
    const EngineOptions& options, bool mayStart) {
  HoldSigpipe hold;
  SPDConnectionAddress* address = nullptr;
  char* error = nullptr;
  std::string path;
  if (!options.address.empty()) {
    path = options.address;
    if (path.starts_with(kUnixSocket))
      path.erase(0, std::string_view(kUnixSocket).size());
  } else {
    // The user's server, found as every client finds it (SPEECHD_ADDRESS,
    // else the socket in the user's runtime folder).
    address = spd_get_default_address(&error);
    std::free(error);
    error = nullptr;
    if (address == nullptr)
      return nullptr;
    if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name != nullptr)
      path = address->unix_socket_name;
  }
  std::unique_ptr<Connection> connection;
  // libspeechd's own start-up of a server leaks what it allocates whenever
  // the server cannot be reached, so it is asked to connect only where a
  // server takes connections, started here first if need be.
  const bool reachable = path.empty() || takesConnections(path) ||
                         (mayStart && startServer(path) && takesConnections(path));
  if (reachable) {
    SPDConnectionAddress given{};
    given.method = SPD_METHOD_UNIX_SOCKET;
    given.unix_socket_name = path.data();
    SPDConnection* c = spd_open2(kClientName, kConnectionName, nullptr, SPD_MODE_SINGLE,
                                 path.empty() ? address : &given, 0, &error);
    std::free(error);
    if (c != nullptr)
      connection = std::make_unique<Connection>(c);
  }
  if (address != nullptr)
    SPDConnectionAddress__free(address);
  return connection;
}

void SpeechdSpeechEngine::open() {
  if (open_)
    return;
  std::unique_ptr<Connection> c = connect(options_, options_.autospawn);
  if (!c)
    return;
  // A server with no synthesiser to speak with lists no output module (its
  // stand-in module only says that it is not set up): the built-in engine
  // does better.
  {
    HoldSigpipe hold;
    char** modules = spd_list_modules(c->get());
    const bool speaks = modules != nullptr && modules[0] != nullptr;
    if (modules != nullptr)
      free_spd_modules(modules);
    if (!speaks)
      return;
  }
  connection_ = std::move(c);
  open_ = true;
  // The voice list takes the server a few hundred milliseconds to send (its
  // espeak-ng module lists thirteen thousand entries), so it is read on a
  // connection and thread of its own, and the program goes on meanwhile.
  // Whatever needs the voices waits for it. The thread owns all it uses, so
  // close() need not wait for it: a list nobody waits for any more is
  // dropped when it arrives.
  std::promise<std::vector<ServerVoice>> list;
  listing_ = list.get_future();
  try {
    std::thread([options = options_, list = std::move(list)]() mutable {
      const std::unique_ptr<Connection> lister = connect(options, false);
      list.set_value(lister ? serverVoices(lister->get()) : std::vector<ServerVoice>{});
    }).detach();
  } catch (const std::system_error&) {
    // No thread to read it on: read here and now.
    std::promise<std::vector<ServerVoice>> now;
    now.set_value(serverVoices(connection_->get()));
    listing_ = now.get_future();
  }
}

void SpeechdSpeechEngine::waitForVoices() const {
  if (!listing_.valid())
    return;
  std::vector<ServerVoice> listed = voicesWithoutVariants(listing_.get());
  voices_.clear();
  std::vector<Text> names;
  for (ServerVoice& v : listed) {
    Text gbk = utf8ToGbk(v.name);
    names.push_back(gbk);
    voices_.push_back({std::move(v.name), std::move(gbk)});
  }
  // The first voice the rule finds is taken whether or not the server takes
  // it; the server's default voice speaks when it does not.
  current_.reset();
  if (const auto index = chooseDefaultVoiceIndex(names); index && connection_) {
    HoldSigpipe hold;
    if (spd_set_synthesis_voice(connection_->get(), voices_[*index].utf8.c_str()) == 0)
      current_ = index;
  }
}

void SpeechdSpeechEngine::close() {
  listing_ = {};
  connection_.reset();
  voices_.clear();
  current_.reset();
  open_ = false;
}

template <typename Call>
bool SpeechdSpeechEngine::withConnection(Call call) {
  if (!open_)
    return false;
  if (connection_) {
    HoldSigpipe hold;
    if (call(connection_->get()))
      return true;
  }
  // The call failed on a connection the server has closed, or there was
  // none: one new connection, with the voice chosen before.
  connection_ = connect(options_, options_.autospawn);
  if (!connection_)
    return false;
  HoldSigpipe hold;
  if (current_)
    spd_set_synthesis_voice(connection_->get(), voices_[*current_].utf8.c_str());
  return call(connection_->get());
}

bool SpeechdSpeechEngine::speak(const Text& phrase) {
  if (!open_)
    return false;
  waitForVoices();
  const std::string text = spokenText(phrase);
  // The server refuses an empty message; there is nothing to hear anyway.
  if (text.empty())
    return true;
  return withConnection(
      [&](SPDConnection* c) { return spd_say(c, SPD_MESSAGE, text.c_str()) > 0; });
}

std::vector<Text> SpeechdSpeechEngine::listVoices() {
  waitForVoices();
  std::vector<Text> names;
  for (const Voice& v : voices_)
    names.push_back(v.gbk);
  return names;
}

bool SpeechdSpeechEngine::selectVoice(const Text& name) {
  if (!open_)
    return false;
  waitForVoices();
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].gbk.empty() || voices_[i].gbk != name)
      continue;
    const std::string& utf8 = voices_[i].utf8;
    if (!withConnection(
            [&](SPDConnection* c) { return spd_set_synthesis_voice(c, utf8.c_str()) == 0; }))
      return false;
    current_ = i;
    return true;
  }
  return false;
}

Text SpeechdSpeechEngine::currentVoiceName() const {
  waitForVoices();
  return open_ && current_ ? voices_[*current_].gbk : Text();
}

std::string SpeechdSpeechEngine::spokenText(const Text& phrase) const {
  waitForVoices();
  std::string utf8 = gbkToUtf8(phrase);
  // Speech Dispatcher's espeak-ng module speaks with espeak-ng's own voices
  // under their own names, so the voices that cannot read numbers are the
  // same as for the built-in engine.
  const reading::LetterForm* letters =
      current_ ? espeak::chineseLetterFormByName(voices_[*current_].utf8) : nullptr;
  return letters != nullptr ? reading::readPhrase(utf8, readingRadix_, *letters) : utf8;
}

}  // namespace vantrel::speechd
