#include "speech/speechd/speechd_speech_engine.h"

#include <fcntl.h>
#include <libspeechd.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <future>
#include <map>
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
// Between phrases sent as one message: a pause long enough to hear them
// apart, as short as the built-in engine's gap so speech keeps up with
// fast typing. (A comma's pause is twice as long, and a full-width comma
// makes none at all.)
constexpr std::string_view kBetweenPhrases = "<break time=\"80ms\"/>";
// The index mark after a message's last phrase: the server reports it once
// that phrase has been heard, before the synthesiser's closing pause.
constexpr std::string_view kSpokenMark = "vantrel-spoken";

// The phrases as one message in the server's SSML form, which every
// message on the engine's connection is.
std::string ssmlMessage(const std::vector<std::string>& phrases) {
  std::string message = "<speak>";
  for (size_t i = 0; i < phrases.size(); ++i) {
    if (i > 0)
      message += kBetweenPhrases;
    for (const char c : phrases[i]) {
      switch (c) {
        case '&':
          message += "&amp;";
          break;
        case '<':
          message += "&lt;";
          break;
        case '>':
          message += "&gt;";
          break;
        default:
          message += c;
      }
    }
  }
  // Reached when the last phrase has been heard and a little quiet after
  // it, the synthesiser's closing pause still to come. When a message that
  // waited is sent on from there, the server's own start-up adds about
  // 40 ms, so the gap between the two is about as long as the break
  // between phrases within a message.
  message += "<break time=\"50ms\"/><mark name=\"";
  message += kSpokenMark;
  message += "\"/></speak>";
  return message;
}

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

struct SpeechdSpeechEngine::Queue {
  std::mutex mutex;
  std::condition_variable changed;
  // Messages sent on the connection in use that have neither ended nor
  // been cancelled yet, counted from before they are sent.
  int speaking = 0;
  // The phrases waiting for them, in order, as the server is given them.
  std::vector<std::string> waiting;
  // Whether the one message speaking has been heard to its last phrase.
  bool spoken = false;
  bool closing = false;
};

class SpeechdSpeechEngine::Connection {
 public:
  // queue: the engine's, told when a message sent here ends; null for a
  // connection that sends no messages.
  Connection(SPDConnection* c, std::shared_ptr<Queue> queue) : c_(c), queue_(std::move(queue)) {
    if (!queue_)
      return;
    spd_set_data_mode(c_, SPD_DATA_SSML);
    c_->callback_end = &Connection::ended;
    c_->callback_cancel = &Connection::ended;
    spd_set_notification_on(c_, SPD_END);
    spd_set_notification_on(c_, SPD_CANCEL);
    c_->callback_im = &Connection::marked;
    spd_set_notification_on(c_, SPD_INDEX_MARKS);
    // The server's events name the client, not the connection.
    id_ = spd_get_client_id(c_);
    const std::lock_guard lock(registryMutex());
    registry()[id_] = queue_;
  }
  ~Connection() {
    {
      HoldSigpipe hold;
      spd_close(c_);
    }
    if (queue_) {
      const std::lock_guard lock(registryMutex());
      registry().erase(id_);
    }
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  SPDConnection* get() const { return c_; }

  // Whether the server closed its end: a message it was playing will never
  // be reported ended.
  bool hungUp() const {
    pollfd p{c_->socket, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

 private:
  // Runs on libspeechd's event thread, which also reads the replies to the
  // engine's calls: it must never wait for anything held across one.
  static void ended(size_t /*message*/, size_t client, SPDNotificationType /*type*/) {
    const std::shared_ptr<Queue> queue = find(client);
    if (!queue)
      return;
    {
      const std::lock_guard lock(queue->mutex);
      if (queue->speaking > 0)
        --queue->speaking;
      queue->spoken = false;
    }
    queue->changed.notify_all();
  }
  static void marked(size_t /*message*/, size_t client, SPDNotificationType /*type*/, char* mark) {
    const std::shared_ptr<Queue> queue = find(client);
    if (!queue || mark == nullptr || kSpokenMark != mark)
      return;
    {
      const std::lock_guard lock(queue->mutex);
      queue->spoken = true;
    }
    queue->changed.notify_all();
  }
  static std::shared_ptr<Queue> find(size_t client) {
    const std::lock_guard lock(registryMutex());
    const auto it = registry().find(static_cast<int>(client));
    return it == registry().end() ? nullptr : it->second;
  }
  static std::mutex& registryMutex() {
    static std::mutex m;
    return m;
  }
  static std::map<int, std::shared_ptr<Queue>>& registry() {
    static std::map<int, std::shared_ptr<Queue>> r;
    return r;
  }

  SPDConnection* c_;
  std::shared_ptr<Queue> queue_;
  int id_ = -1;
};

SpeechdSpeechEngine::SpeechdSpeechEngine(EngineOptions options) : options_(std::move(options)) {}

SpeechdSpeechEngine::~SpeechdSpeechEngine() {
  close();
}

std::unique_ptr<SpeechdSpeechEngine::Connection> SpeechdSpeechEngine::connect(
    const EngineOptions& options, bool mayStart, const std::shared_ptr<Queue>& queue) {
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
    // Threaded: the server's report that a message ended arrives on a
    // thread of libspeechd's own.
    SPDConnection* c = spd_open2(kClientName, kConnectionName, nullptr,
                                 queue ? SPD_MODE_THREADED : SPD_MODE_SINGLE,
                                 path.empty() ? address : &given, 0, &error);
    std::free(error);
    if (c != nullptr)
      connection = std::make_unique<Connection>(c, queue);
  }
  if (address != nullptr)
    SPDConnectionAddress__free(address);
  return connection;
}

void SpeechdSpeechEngine::open() {
  if (open_)
    return;
  auto queue = std::make_shared<Queue>();
  std::unique_ptr<Connection> c = connect(options_, options_.autospawn, queue);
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
  const std::lock_guard lock(connectionMutex_);
  queue_ = std::move(queue);
  connection_ = std::move(c);
  open_ = true;
  try {
    sender_ = std::thread([this] { sendWaiting(); });
  } catch (const std::system_error&) {
    // Without a thread to send them, no phrase may wait: each goes at once.
  }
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
      const std::unique_ptr<Connection> lister = connect(options, false, nullptr);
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
  const std::lock_guard lock(connectionMutex_);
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
  if (sender_.joinable()) {
    {
      const std::lock_guard lock(queue_->mutex);
      queue_->closing = true;
    }
    queue_->changed.notify_all();
    sender_.join();
  }
  const std::lock_guard lock(connectionMutex_);
  listing_ = {};
  connection_.reset();
  voices_.clear();
  current_.reset();
  queue_.reset();
  open_ = false;
}

template <typename Call>
bool SpeechdSpeechEngine::withConnection(Call call, bool sends) {
  const std::lock_guard lock(connectionMutex_);
  if (!open_)
    return false;
  if (connection_) {
    HoldSigpipe hold;
    if (call(connection_->get()))
      return true;
  }
  // The call failed on a connection the server has closed, or there was
  // none: one new connection, with the voice chosen before.
  return reconnect(sends) && call(connection_->get());
}

bool SpeechdSpeechEngine::reconnect(bool sends) {
  // What played on the old connection will never be reported ended; only
  // the message being sent, if any, will be.
  connection_.reset();
  {
    const std::lock_guard lock(queue_->mutex);
    queue_->speaking = sends ? 1 : 0;
    queue_->spoken = false;
  }
  queue_->changed.notify_all();
  connection_ = connect(options_, options_.autospawn, queue_);
  if (!connection_)
    return false;
  HoldSigpipe hold;
  if (current_)
    spd_set_synthesis_voice(connection_->get(), voices_[*current_].utf8.c_str());
  return true;
}

bool SpeechdSpeechEngine::send(const std::vector<std::string>& phrases) {
  const std::string message = ssmlMessage(phrases);
  const bool sent = withConnection(
      [&](SPDConnection* c) { return spd_say(c, SPD_MESSAGE, message.c_str()) > 0; }, true);
  if (!sent) {
    // The server went away and did not come back: the message counted as
    // speaking never will, and is lost with what it was playing.
    const std::lock_guard lock(queue_->mutex);
    if (queue_->speaking > 0)
      --queue_->speaking;
  }
  return sent;
}

void SpeechdSpeechEngine::cancelSpoken() {
  const std::lock_guard lock(connectionMutex_);
  if (connection_) {
    HoldSigpipe hold;
    spd_cancel(connection_->get());
  }
}

bool SpeechdSpeechEngine::connectionLost() {
  const std::lock_guard lock(connectionMutex_);
  return !connection_ || connection_->hungUp();
}

void SpeechdSpeechEngine::sendWaiting() {
  // Should the server never report a message's end, phrases stop waiting
  // for it after this long and queue behind it at the server instead.
  constexpr auto kLongestWait = std::chrono::seconds(10);
  Queue& q = *queue_;
  std::unique_lock lock(q.mutex);
  std::optional<std::chrono::steady_clock::time_point> waitingSince;
  while (!q.closing) {
    if (q.waiting.empty()) {
      q.changed.wait(lock);
      continue;
    }
    if (q.speaking == 1 && q.spoken) {
      // The message speaking has been heard to its end, and only its
      // closing pause is left: cut short, so what waits follows at once.
      // Its cancellation is reported as its end.
      q.spoken = false;
      lock.unlock();
      cancelSpoken();
      lock.lock();
      continue;
    }
    if (q.speaking > 0) {
      if (!waitingSince)
        waitingSince = std::chrono::steady_clock::now();
      // A server that went away never says its message ended: looked for
      // now and then while phrases wait.
      if (q.changed.wait_for(lock, std::chrono::milliseconds(250)) == std::cv_status::no_timeout)
        continue;
      lock.unlock();
      const bool lost = connectionLost();
      lock.lock();
      if (q.closing)
        continue;
      if (lost)
        q.speaking = 0;
      else if (std::chrono::steady_clock::now() - *waitingSince < kLongestWait)
        continue;
    }
    waitingSince.reset();
    const std::vector<std::string> phrases = std::move(q.waiting);
    q.waiting.clear();
    ++q.speaking;
    q.spoken = false;
    lock.unlock();
    send(phrases);
    lock.lock();
  }
}

bool SpeechdSpeechEngine::speak(const Text& phrase) {
  if (!open_)
    return false;
  const std::string text = spokenText(phrase);
  // The server refuses an empty message; there is nothing to hear anyway.
  if (text.empty())
    return true;
  // A phrase is refused when no server takes it: one that went away is
  // asked for again here, before the phrase is left to wait.
  if (connectionLost()) {
    const std::lock_guard lock(connectionMutex_);
    if (!reconnect(false))
      return false;
  }
  Queue& q = *queue_;
  {
    std::unique_lock lock(q.mutex);
    if ((q.speaking > 0 || !q.waiting.empty()) && sender_.joinable()) {
      q.waiting.push_back(text);
      lock.unlock();
      q.changed.notify_all();
      return true;
    }
    ++q.speaking;
    q.spoken = false;
  }
  return send({text});
}

std::vector<Text> SpeechdSpeechEngine::listVoices() {
  const std::lock_guard lock(connectionMutex_);
  waitForVoices();
  std::vector<Text> names;
  for (const Voice& v : voices_)
    names.push_back(v.gbk);
  return names;
}

bool SpeechdSpeechEngine::selectVoice(const Text& name) {
  if (!open_)
    return false;
  const std::lock_guard lock(connectionMutex_);
  waitForVoices();
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].gbk.empty() || voices_[i].gbk != name)
      continue;
    const std::string& utf8 = voices_[i].utf8;
    if (!withConnection(
            [&](SPDConnection* c) { return spd_set_synthesis_voice(c, utf8.c_str()) == 0; }, false))
      return false;
    current_ = i;
    return true;
  }
  return false;
}

Text SpeechdSpeechEngine::currentVoiceName() const {
  const std::lock_guard lock(connectionMutex_);
  waitForVoices();
  return open_ && current_ ? voices_[*current_].gbk : Text();
}

std::string SpeechdSpeechEngine::spokenText(const Text& phrase) const {
  const std::lock_guard lock(connectionMutex_);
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
