// A small clipboard manager for the tests' display, speaking the freedesktop
// protocol as the desktops' own managers do: it owns CLIPBOARD_MANAGER; on a
// SAVE_TARGETS request it asks the clipboard's owner for its TARGETS, then
// for every text target in one MULTIPLE request (taking texts sent in
// pieces, INCR, as they come), takes the clipboard over with the UTF-8 text
// and answers the request. Afterwards it serves that text to any reader.
//
// It prints "ready" once it owns CLIPBOARD_MANAGER, and a line for each
// text it saved.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

Display* display = nullptr;
Window window = 0;

Atom atom(const char* name) {
  return XInternAtom(display, name, False);
}

// The whole of a property of our window, deleted once read; its type in type.
std::string takeProperty(Atom property, Atom* type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string value;
  if (XGetWindowProperty(display, window, property, 0, 0x1fffffff, True, AnyPropertyType,
                         &actualType, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    value.assign(reinterpret_cast<char*>(data), count * (format == 32 ? sizeof(long) : format / 8));
    XFree(data);
  }
  *type = actualType;
  return value;
}

Time serverTime() {
  XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent e;
  XWindowEvent(display, window, PropertyChangeMask, &e);
  return e.xproperty.time;
}

void reply(const XSelectionRequestEvent& r, Atom property) {
  XEvent n{};
  n.xselection.type = SelectionNotify;
  n.xselection.requestor = r.requestor;
  n.xselection.selection = r.selection;
  n.xselection.target = r.target;
  n.xselection.property = property;
  n.xselection.time = r.time;
  XSendEvent(display, r.requestor, False, NoEventMask, &n);
}

}  // namespace

int main() {
  display = XOpenDisplay(nullptr);
  if (display == nullptr)
    return 1;
  window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  const Atom clipboard = atom("CLIPBOARD"), manager = atom("CLIPBOARD_MANAGER"),
             saveTargets = atom("SAVE_TARGETS"), targets = atom("TARGETS"),
             multiple = atom("MULTIPLE"), utf8 = atom("UTF8_STRING"), incr = atom("INCR"),
             atomPair = atom("ATOM_PAIR"), timestamp = atom("TIMESTAMP");

  const Time start = serverTime();
  XSetSelectionOwner(display, manager, window, start);
  if (XGetSelectionOwner(display, manager) != window)
    return 1;
  std::printf("ready\n");
  std::fflush(stdout);

  std::string saved;                     // what it serves as UTF8_STRING
  XSelectionRequestEvent saving{};       // the SAVE_TARGETS request in progress
  std::vector<Atom> pairs;               // the MULTIPLE request: target, property
  std::map<Atom, std::string> incoming;  // texts still arriving in pieces
  std::map<Atom, std::string> received;  // by target

  auto finish = [&] {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      if (received.count(pairs[i + 1]) != 0 && pairs[i] == utf8)
        saved = received[pairs[i + 1]];
    }
    std::printf("saved %zu bytes from %zu targets\n", saved.size(), received.size());
    std::fflush(stdout);
    XSetSelectionOwner(display, clipboard, window, saving.time);
    reply(saving, saving.property == None ? saving.target : saving.property);
    XFlush(display);
    pairs.clear();
    received.clear();
  };

  for (XEvent e;;) {
    XNextEvent(display, &e);
    if (e.type == SelectionRequest) {
      const XSelectionRequestEvent& r = e.xselectionrequest;
      if (r.selection == manager && r.target == saveTargets) {
        saving = r;
        XConvertSelection(display, clipboard, targets, targets, window, r.time);
      } else if (r.selection == clipboard && r.target == utf8) {
        XChangeProperty(display, r.requestor, r.property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(saved.data()),
                        static_cast<int>(saved.size()));
        reply(r, r.property);
      } else if (r.selection == clipboard && r.target == targets) {
        const Atom offered[] = {targets, utf8};
        XChangeProperty(display, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
        reply(r, r.property);
      } else {
        reply(r, None);
      }
    } else if (e.type == SelectionNotify && e.xselection.target == targets) {
      Atom type = None;
      const std::string list = takeProperty(targets, &type);
      const auto* offered = reinterpret_cast<const long*>(list.data());
      pairs.clear();
      for (size_t i = 0; i < list.size() / sizeof(long); ++i) {
        const auto t = static_cast<Atom>(offered[i]);
        if (t == targets || t == multiple || t == timestamp || t == saveTargets)
          continue;
        pairs.push_back(t);
        pairs.push_back(atom(("VANTREL_SAVED_" + std::to_string(i)).c_str()));
      }
      std::vector<long> wire(pairs.begin(), pairs.end());
      XChangeProperty(display, window, multiple, atomPair, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(wire.data()),
                      static_cast<int>(wire.size()));
      XConvertSelection(display, clipboard, multiple, multiple, window, saving.time);
    } else if (e.type == SelectionNotify && e.xselection.target == multiple) {
      if (e.xselection.property == None) {
        reply(saving, None);
        continue;
      }
      Atom type = None;
      const std::string answer = takeProperty(multiple, &type);
      const auto* answered = reinterpret_cast<const long*>(answer.data());
      for (size_t i = 0; i + 1 < answer.size() / sizeof(long); i += 2) {
        const auto property = static_cast<Atom>(answered[i + 1]);
        if (property == None)
          continue;
        std::string value = takeProperty(property, &type);  // deleting starts INCR
        if (type == incr)
          incoming[property];
        else
          received[property] = value;
      }
      if (incoming.empty())
        finish();
    } else if (e.type == PropertyNotify && e.xproperty.state == PropertyNewValue &&
               incoming.count(e.xproperty.atom) != 0) {
      Atom type = None;
      const std::string piece = takeProperty(e.xproperty.atom, &type);
      if (!piece.empty()) {
        incoming[e.xproperty.atom] += piece;
        continue;
      }
      received[e.xproperty.atom] = std::move(incoming[e.xproperty.atom]);
      incoming.erase(e.xproperty.atom);
      if (incoming.empty())
        finish();
    } else if (e.type == SelectionClear && e.xselectionclear.selection == manager) {
      return 0;
    }
  }
}
