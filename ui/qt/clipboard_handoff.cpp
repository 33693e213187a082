#include "ui/qt/clipboard_handoff.h"

#include <QClipboard>
#include <QGuiApplication>

// After Qt's headers, like every X header in the shell.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;

// How long a clipboard manager that has read the whole text may stay silent
// before the program ends without its answer.
constexpr std::chrono::milliseconds kSilenceAfterText{200};

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

enum AtomName : size_t {
  kClipboard,
  kClipboardManager,
  kSaveTargets,
  kTargets,
  kMultiple,
  kTimestamp,
  kUtf8String,
  kText,
  kTextPlainUtf8,
  kIncr,
  kAtomPair,
  kHandoffProperty,
  kAtomCount
};
constexpr std::array<const char*, kAtomCount> kAtomNames = {"CLIPBOARD",
                                                            "CLIPBOARD_MANAGER",
                                                            "SAVE_TARGETS",
                                                            "TARGETS",
                                                            "MULTIPLE",
                                                            "TIMESTAMP",
                                                            "UTF8_STRING",
                                                            "TEXT",
                                                            "text/plain;charset=utf-8",
                                                            "INCR",
                                                            "ATOM_PAIR",
                                                            "_VANTREL_CLIPBOARD_HANDOFF"};

// The X client whose windows count as this program's: Qt's connection.
struct ClientIds {
  uint32_t base = 0;
  uint32_t mask = 0;
  bool holds(xcb_window_t w) const { return w != XCB_NONE && (w & ~mask) == base; }
};

// A text sent in pieces (ICCCM's INCR), because it is longer than one
// request may carry: each time the requestor deletes the property, the next
// piece goes in, and an empty piece ends it.
struct Transfer {
  xcb_window_t requestor;
  xcb_atom_t property;
  xcb_atom_t type;
  size_t sent;
};

// One handing over, on a connection of its own: Qt's connection belongs to
// its event thread and its event loop, which must not run any more handlers
// of a program that is ending.
class Handoff {
 public:
  Handoff(xcb_connection_t* connection, std::chrono::milliseconds patience)
      : c_(connection), patience_(patience) {
    // The largest request of the core protocol, less its header: longer
    // texts go in pieces.
    chunk_ = size_t{xcb_get_setup(c_)->maximum_request_length} * 4 - 64;
  }

  // The text is asked for only once a manager is known to run: a long one
  // takes a while to convert, and without a manager it is not needed.
  ClipboardHandoff run(ClientIds ours, const std::function<std::string()>& text) {
    internAtoms();
    auto ownerCookie = xcb_get_selection_owner(c_, atom(kClipboard));
    auto managerCookie = xcb_get_selection_owner(c_, atom(kClipboardManager));
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c_, ownerCookie, nullptr));
    Reply<xcb_get_selection_owner_reply_t> manager(
        xcb_get_selection_owner_reply(c_, managerCookie, nullptr));
    if (!owner || !manager)
      return ClipboardHandoff::NoDisplay;
    if (!ours.holds(owner->owner))
      return ClipboardHandoff::NotOwned;
    if (manager->owner == XCB_NONE)
      return ClipboardHandoff::NoManager;
    text_ = text();
    ascii_ = std::all_of(text_.begin(), text_.end(),
                         [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });

    // This connection takes the clipboard over from Qt's with the same
    // text, so that it can answer the manager's requests itself.
    window_ = xcb_generate_id(c_);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_,
                      xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    time_ = serverTime();
    xcb_set_selection_owner(c_, window_, atom(kClipboard), time_);
    Reply<xcb_get_selection_owner_reply_t> now(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, atom(kClipboard)), nullptr));
    if (!now || now->owner != window_)
      return ClipboardHandoff::NotOwned;  // another program took it meanwhile

    // No list of targets in the property: the manager saves every target.
    xcb_delete_property(c_, window_, atom(kHandoffProperty));
    xcb_convert_selection(c_, window_, atom(kClipboardManager), atom(kSaveTargets),
                          atom(kHandoffProperty), time_);
    xcb_flush(c_);

    auto deadline = Clock::now() + patience_;
    while (auto event = nextEvent(deadline)) {
      switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST:
          serve(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
          break;
        case XCB_PROPERTY_NOTIFY:
          continueTransfer(*reinterpret_cast<const xcb_property_notify_event_t*>(event.get()));
          break;
        case XCB_SELECTION_NOTIFY: {
          const auto& n = *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
          if (n.requestor == window_ && n.selection == atom(kClipboardManager))
            return n.property == XCB_NONE ? ClipboardHandoff::Refused : ClipboardHandoff::Saved;
          break;
        }
        default:
          break;
      }
      // A manager still at work is waited for; a silent one is not. Some
      // (xfce4-clipman among them) own CLIPBOARD_MANAGER but never answer
      // SAVE_TARGETS: they copy the clipboard for themselves whenever it
      // changes. Once the whole text has gone out, a short silence is taken
      // as that.
      const bool textTaken = textSent_ && transfers_.empty();
      deadline = Clock::now() + (textTaken ? std::min(patience_, kSilenceAfterText) : patience_);
    }
    return xcb_connection_has_error(c_) ? ClipboardHandoff::NoDisplay : ClipboardHandoff::TimedOut;
  }

 private:
  xcb_atom_t atom(AtomName name) const { return atoms_[name]; }

  void internAtoms() {
    std::array<xcb_intern_atom_cookie_t, kAtomCount> cookies{};
    for (size_t i = 0; i < kAtomCount; ++i)
      cookies[i] =
          xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    for (size_t i = 0; i < kAtomCount; ++i) {
      Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c_, cookies[i], nullptr));
      atoms_[i] = reply ? reply->atom : XCB_NONE;
    }
  }

  // The next event, or none once deadline has passed or the connection broke.
  Reply<xcb_generic_event_t> nextEvent(Clock::time_point deadline) {
    for (;;) {
      if (xcb_generic_event_t* event = xcb_poll_for_event(c_))
        return Reply<xcb_generic_event_t>(event);
      if (xcb_connection_has_error(c_))
        return nullptr;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0)
        return nullptr;
      pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) == 0)
        return nullptr;
    }
  }

  // A server timestamp for taking the selection (ICCCM asks for one, not
  // CurrentTime): the time of a change to a property of our own window.
  xcb_timestamp_t serverTime() {
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, atom(kHandoffProperty), XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(c_);
    const auto deadline = Clock::now() + patience_;
    while (auto event = nextEvent(deadline)) {
      if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
        return reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
    }
    return XCB_CURRENT_TIME;
  }

  void serve(const xcb_selection_request_event_t& request) {
    // A requestor of before ICCCM 2 names no property: the target is used.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    const bool converted = request.owner == window_ && request.selection == atom(kClipboard) &&
                           convert(request.requestor, request.target, property, true);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = converted ? property : XCB_NONE;
    xcb_send_event(c_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(c_);
  }

  // Writes the text, or what is asked about it, as target into property of
  // requestor; false for a target it has no form for.
  bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property,
               bool multipleAllowed) {
    if (target == atom(kTargets)) {
      std::vector<xcb_atom_t> targets = {atom(kTargets),    atom(kMultiple),      atom(kTimestamp),
                                         atom(kUtf8String), atom(kTextPlainUtf8), atom(kText)};
      if (ascii_)
        targets.push_back(XCB_ATOM_STRING);
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                          static_cast<uint32_t>(targets.size()), targets.data());
      return true;
    }
    if (target == atom(kTimestamp)) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                          &time_);
      return true;
    }
    if (target == atom(kMultiple))
      return multipleAllowed && convertMultiple(requestor, property);
    if (target == atom(kUtf8String) || target == atom(kTextPlainUtf8))
      return sendText(requestor, property, target);
    if (target == atom(kText))
      return sendText(requestor, property, atom(kUtf8String));
    if (target == XCB_ATOM_STRING && ascii_)
      return sendText(requestor, property, XCB_ATOM_STRING);
    return false;
  }

  // MULTIPLE: the property holds pairs of target and property; each is
  // converted, and a pair that cannot be has its property set to None.
  bool convertMultiple(xcb_window_t requestor, xcb_atom_t property) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c_,
        xcb_get_property(c_, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         std::numeric_limits<uint32_t>::max() / 4),
        nullptr));
    if (!reply || reply->format != 32)
      return false;
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> pairs(data, data + xcb_get_property_value_length(reply.get()) / 4);
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (!convert(requestor, pairs[i], pairs[i + 1], false))
        pairs[i + 1] = XCB_NONE;
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, reply->type, 32,
                        static_cast<uint32_t>(pairs.size()), pairs.data());
    return true;
  }

  bool sendText(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type) {
    if (text_.size() <= chunk_) {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                          static_cast<uint32_t>(text_.size()), text_.data());
      textSent_ = true;
      return true;
    }
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, requestor, XCB_CW_EVENT_MASK, &events);
    const auto size =
        static_cast<uint32_t>(std::min<size_t>(text_.size(), std::numeric_limits<uint32_t>::max()));
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, atom(kIncr), 32, 1, &size);
    transfers_.push_back({requestor, property, type, 0});
    return true;
  }

  void continueTransfer(const xcb_property_notify_event_t& event) {
    if (event.state != XCB_PROPERTY_DELETE)
      return;
    const auto t = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& o) {
      return o.requestor == event.window && o.property == event.atom;
    });
    if (t == transfers_.end())
      return;
    const size_t piece = std::min(chunk_, text_.size() - t->sent);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, t->requestor, t->property, t->type, 8,
                        static_cast<uint32_t>(piece), text_.data() + t->sent);
    t->sent += piece;
    if (piece == 0) {
      textSent_ = true;
      const xcb_window_t requestor = t->requestor;
      transfers_.erase(t);
      const bool more = std::any_of(transfers_.begin(), transfers_.end(),
                                    [&](const Transfer& o) { return o.requestor == requestor; });
      if (!more) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(c_, requestor, XCB_CW_EVENT_MASK, &none);
      }
    }
    xcb_flush(c_);
  }

  xcb_connection_t* c_;
  std::string text_;
  std::chrono::milliseconds patience_;
  size_t chunk_ = 0;
  bool ascii_ = true;
  bool textSent_ = false;  // a reader has had the whole text at least once
  std::array<xcb_atom_t, kAtomCount> atoms_{};
  xcb_window_t window_ = XCB_NONE;
  xcb_timestamp_t time_ = XCB_CURRENT_TIME;
  std::vector<Transfer> transfers_;
};

}  // namespace

ClipboardHandoff handClipboardToManager(std::chrono::milliseconds patience) {
  auto* x11 =
      qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr)
    return ClipboardHandoff::NoDisplay;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->ownsClipboard())
    return ClipboardHandoff::NotOwned;
  const xcb_setup_t* setup = xcb_get_setup(x11->connection());
  const ClientIds qtClient{setup->resource_id_base, setup->resource_id_mask};
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(connection.get()))
    return ClipboardHandoff::NoDisplay;
  // While this program owns the clipboard, Qt answers from its own copy.
  return Handoff(connection.get(), patience).run(qtClient, [clipboard] {
    return clipboard->text(QClipboard::Clipboard).toStdString();
  });
}

}  // namespace vantrel
