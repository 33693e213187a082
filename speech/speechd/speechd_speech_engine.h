#pragma once

// The SpeechEngine through Speech Dispatcher, the speech service Orca and
// other speaking programs share. The server plays one message at a time,
// in order of priority, in the voice, rate, pitch and volume the user set
// for it; Vantrel sets none of them, only the voice picked in its voice
// window (the default one at open).
//
// Every phrase goes as a message of priority "message": the server plays it
// in full after what is speaking at that priority or above, another
// program's messages included, and never drops it. ("text" would drop each
// phrase of a burst when the next arrives, "important" would cut a screen
// reader short, "notification" may be dropped.)
//
// The server ends every message with the synthesiser's closing pause and
// the sound device's drain, about a third of a second, so a burst of keys
// sent one message each fell further behind with every key. Phrases that
// come while one of Vantrel's messages is still speaking therefore wait
// here, and go together as one message, a short pause between each two,
// as soon as the server reports that message ended (or was cancelled). The
// server reports too when a message's last phrase has been heard; if
// phrases wait by then, the message is stopped there, which cuts only its
// closing pause. The server still orders them among other programs'
// speech at priority "message".
//
// speak() returns once the server has queued the phrase (a local socket's
// round trip), or at once when the phrase waits for the one speaking.
// open() connects (starting the server if the system lets
// clients start it) and returns; the voice list, which takes the server a
// few hundred milliseconds to send, is read meanwhile on a thread of its
// own, and the first call that needs it waits for it. When the server has
// gone away, the next phrase connects again, starting the server if need
// be, and is refused only when that fails.

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/speech_engine.h"
#include "speech/speechd/speechd_voices.h"

namespace vantrel::speechd {

struct EngineOptions {
  // The server's address in Speech Dispatcher's form
  // ("unix_socket:/path"); empty is the user's own (SPEECHD_ADDRESS and the
  // like are honoured).
  std::string address;
  // Whether a server that is not running may be started, as clients
  // normally do.
  bool autospawn = true;
};

class SpeechdSpeechEngine final : public SpeechEngine {
 public:
  explicit SpeechdSpeechEngine(EngineOptions options = {});
  ~SpeechdSpeechEngine() override;
  SpeechdSpeechEngine(const SpeechdSpeechEngine&) = delete;
  SpeechdSpeechEngine& operator=(const SpeechdSpeechEngine&) = delete;

  void open() override;
  void close() override;
  bool isOpen() const override { return open_; }
  bool speak(const Text& phrase) override;
  std::vector<Text> listVoices() override;
  bool selectVoice(const Text& name) override;
  void setReadingRadix(Radix radix) override { readingRadix_ = radix; }

  // The name of the voice that speaks now; empty when the engine is empty or
  // the server's own default voice speaks.
  Text currentVoiceName() const;
  // The UTF-8 text the server is given for a GBK phrase in the current voice.
  std::string spokenText(const Text& phrase) const;

 private:
  struct Voice {
    std::string utf8;  // as the server names it
    Text gbk;          // as the voice window lists it
  };
  // One connection to the server, closed with the object.
  class Connection;
  // What is speaking and what waits for it, shared with the connection's
  // event thread.
  struct Queue;

  // A connection to the server; mayStart: start one when none runs and the
  // options allow it.
  // queue: told when a message ends; null for a connection that sends no
  // messages.
  static std::unique_ptr<Connection> connect(const EngineOptions& options, bool mayStart,
                                             const std::shared_ptr<Queue>& queue);
  // Takes the voice list read since open(), once, and sets the default voice.
  void waitForVoices() const;
  // Runs call on the connection; when it fails because the server went
  // away, connects once more (the voice chosen is set again) and repeats it.
  // sends: the call sends a message.
  template <typename Call>
  bool withConnection(Call call, bool sends);
  // A new connection in place of the old one, with the voice chosen before.
  bool reconnect(bool sends);
  // Ends Vantrel's message speaking, which has been heard to its end.
  void cancelSpoken();
  // Whether the server went away from the connection in use.
  bool connectionLost();
  // Sends the phrases as one message, which the caller has counted as
  // speaking; false when no server takes it, the count taken back.
  bool send(const std::vector<std::string>& phrases);
  // Sends what waited each time the message speaking ends, until close().
  void sendWaiting();

  EngineOptions options_;
  bool open_ = false;
  std::shared_ptr<Queue> queue_;
  // Held for every use of the connection and of the voice chosen, which the
  // sending thread shares with the caller's.
  mutable std::recursive_mutex connectionMutex_;
  // Null while open when the server went away and did not come back.
  std::unique_ptr<Connection> connection_;
  // The voice list being read since open(); valid until waitForVoices().
  mutable std::future<std::vector<ServerVoice>> listing_;
  mutable std::vector<Voice> voices_;
  mutable std::optional<size_t> current_;
  Radix readingRadix_ = Radix::Decimal;
  std::thread sender_;
};

}  // namespace vantrel::speechd
