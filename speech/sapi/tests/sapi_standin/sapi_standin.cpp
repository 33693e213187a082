// A stand-in for the few SAPI 5 objects the calculator uses, loaded by the
// real vantrel.exe under Wine (whose own voice and tokens are stubs) when the
// test registers this DLL for the SpVoice and token category classes.
//
// The test sets the voices and the results of the calls in a UTF-8 file named
// by VANTREL_SAPI_STANDIN_CONFIG, one instruction a line:
//   voice <token id>          a voice token, in enumeration order
//   value <value name> <text> one string value of the last voice
//   default <text>            its default (unnamed) value
//   attribute <name> <text>   one value of the last voice's Attributes key
//                             (a voice without any has no such key)
//   result <method> <hr>...   what the n-th call of that method returns (the
//                             last one repeats), e.g. "result Speak 0x1 0x80004005"
// Every call is appended to the UTF-8 file named by VANTREL_SAPI_STANDIN_LOG,
// one line each, fields separated by tabs:
//   <object> <method> <arguments...> => <result>
// Objects are named by kind and serial number ("voice#2"), tokens also by
// their id ("token#5:Anna"); "created" and "destroyed" lines and the count
// after every AddRef and Release let the test show that each object was
// released. A call of a method the stand-in does not implement is logged as
// "unexpected" with its slot in the interface and returns E_NOTIMPL.

// The C form of the interfaces: each object is a vtable pointer followed by
// the stand-in's own fields, and unused slots take one generic stub.
#define CINTERFACE
#include <windows.h>
// windows.h first: the SAPI headers build on it.
#include <sapi.h>
#include <sperror.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// --- Text and the log -------------------------------------------------------

std::string toUtf8(const std::wstring& s) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                        nullptr);
  return out;
}

std::wstring fromUtf8(const std::string& s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// A text argument as the log shows it: quoted, or null.
std::string quoted(const wchar_t* s) {
  return s == nullptr ? "null" : "\"" + toUtf8(s) + "\"";
}

std::string hresultText(HRESULT hr) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(hr));
  return buffer;
}

std::wstring environment(const wchar_t* name) {
  wchar_t buffer[MAX_PATH * 2] = {};
  const DWORD n = GetEnvironmentVariableW(name, buffer, static_cast<DWORD>(std::size(buffer)));
  return n > 0 && n < std::size(buffer) ? buffer : L"";
}

// Opened for every line, so that the log is complete whenever the program
// ends, and written with the system's own calls, which are safe in DllMain.
void logLine(const std::string& line) {
  static const std::wstring path = environment(L"VANTREL_SAPI_STANDIN_LOG");
  if (path.empty())
    return;
  HANDLE f = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE)
    return;
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(f);
}

// --- What the test configured ----------------------------------------------

struct Voice {
  std::wstring id;
  std::map<std::wstring, std::wstring> values;  // "" is the default value
  std::map<std::wstring, std::wstring> attributes;
};

struct Config {
  std::vector<Voice> voices;
  std::map<std::string, std::vector<HRESULT>> results;
  std::map<std::string, size_t> calls;
};

Config readConfig() {
  Config config;
  const std::wstring path = environment(L"VANTREL_SAPI_STANDIN_CONFIG");
  HANDLE f = path.empty() ? INVALID_HANDLE_VALUE
                          : CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    logLine("config\tunreadable");
    return config;
  }
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  CloseHandle(f);

  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "voice") {
      config.voices.push_back({fromUtf8(rest), {}, {}});
    } else if (word == "value" && !config.voices.empty()) {
      const size_t gap = rest.find(' ');
      const std::string name = rest.substr(0, gap);
      config.voices.back().values[fromUtf8(name)] =
          fromUtf8(gap == std::string::npos ? "" : rest.substr(gap + 1));
    } else if (word == "attribute" && !config.voices.empty()) {
      const size_t gap = rest.find(' ');
      config.voices.back().attributes[fromUtf8(rest.substr(0, gap))] =
          fromUtf8(gap == std::string::npos ? "" : rest.substr(gap + 1));
    } else if (word == "default" && !config.voices.empty()) {
      config.voices.back().values[L""] = fromUtf8(rest);
    } else if (word == "result") {
      size_t at = rest.find(' ');
      std::vector<HRESULT>& list = config.results[rest.substr(0, at)];
      while (at != std::string::npos) {
        const size_t next = rest.find(' ', at + 1);
        const std::string code =
            rest.substr(at + 1, next == std::string::npos ? next : next - at - 1);
        if (!code.empty())
          list.push_back(static_cast<HRESULT>(std::strtoul(code.c_str(), nullptr, 0)));
        at = next;
      }
    }
  }
  return config;
}

Config& config() {
  static Config c = readConfig();
  return c;
}

// What the n-th call of method returns: the test's value, or usual.
HRESULT resultOf(const std::string& method, HRESULT usual) {
  const size_t n = config().calls[method]++;
  const auto it = config().results.find(method);
  if (it == config().results.end() || it->second.empty())
    return usual;
  return it->second[std::min(n, it->second.size() - 1)];
}

// --- Objects ------------------------------------------------------------------

enum class Kind { Factory, Voice, Category, Enumeration, Token, Key };

struct Object {
  const void* vtbl;  // first: a pointer to the object is its interface pointer
  Kind kind;
  std::string name;
  ULONG refs = 1;
  CLSID factoryClass{};            // a factory's class
  Object* currentToken = nullptr;  // the token a voice speaks with
  bool voicesCategory = false;     // a category set to the voices
  size_t position = 0;             // an enumeration's next voice
  const Voice* voice = nullptr;    // a token's voice, or the voice of a key's token
};

size_t liveObjects = 0;

template <typename Interface>
Object* self(Interface* iface) {
  return reinterpret_cast<Object*>(iface);
}

void log(const Object* o, const std::string& call) {
  logLine(o->name + "\t" + call);
}

std::string describe(const Object* token) {
  return token == nullptr ? std::string("null") : token->name;
}

void release(Object* o);

// Every slot of every interface starts as a stub that reports the call;
// x64 has one calling convention, so a stub may ignore the arguments.
using Slot = void (*)();

template <size_t N>
HRESULT STDMETHODCALLTYPE unexpected(Object* o) {
  log(o, "unexpected\tslot " + std::to_string(N) + "\t=> " + hresultText(E_NOTIMPL));
  return E_NOTIMPL;
}

template <size_t... N>
std::array<Slot, sizeof...(N)> stubs(std::index_sequence<N...>) {
  return {reinterpret_cast<Slot>(&unexpected<N>)...};
}

template <typename Vtbl>
Vtbl stubbed() {
  static const auto all = stubs(std::make_index_sequence<64>());
  static_assert(sizeof(Vtbl) <= sizeof all);
  Vtbl v;
  std::memcpy(&v, all.data(), sizeof v);
  return v;
}

bool isOneOf(REFIID riid, std::initializer_list<const IID*> iids) {
  for (const IID* iid : iids)
    if (IsEqualIID(riid, *iid))
      return true;
  return false;
}

std::string iidText(REFIID riid) {
  wchar_t buffer[40] = {};
  StringFromGUID2(riid, buffer, 40);
  return toUtf8(buffer);
}

// The interfaces each kind of object answers to.
bool answers(const Object* o, REFIID riid) {
  switch (o->kind) {
    case Kind::Factory:
      return isOneOf(riid, {&IID_IUnknown, &IID_IClassFactory});
    case Kind::Voice:
      return isOneOf(riid,
                     {&IID_IUnknown, &IID_ISpVoice, &IID_ISpEventSource, &IID_ISpNotifySource});
    case Kind::Category:
      return isOneOf(riid, {&IID_IUnknown, &IID_ISpObjectTokenCategory, &IID_ISpDataKey});
    case Kind::Enumeration:
      return isOneOf(riid, {&IID_IUnknown, &IID_IEnumSpObjectTokens});
    case Kind::Token:
      return isOneOf(riid, {&IID_IUnknown, &IID_ISpObjectToken, &IID_ISpDataKey});
    case Kind::Key:
      return isOneOf(riid, {&IID_IUnknown, &IID_ISpDataKey});
  }
  return false;
}

template <typename Interface>
HRESULT STDMETHODCALLTYPE queryInterface(Interface* iface, REFIID riid, void** out) {
  Object* o = self(iface);
  const bool ok = out != nullptr && answers(o, riid);
  if (out != nullptr)
    *out = ok ? o : nullptr;
  if (ok)
    ++o->refs;
  log(o, "QueryInterface\t" + iidText(riid) + "\t=> " + hresultText(ok ? S_OK : E_NOINTERFACE) +
             (ok ? " refs " + std::to_string(o->refs) : ""));
  return ok ? S_OK : E_NOINTERFACE;
}

template <typename Interface>
ULONG STDMETHODCALLTYPE addRef(Interface* iface) {
  Object* o = self(iface);
  ++o->refs;
  log(o, "AddRef\t=> " + std::to_string(o->refs));
  return o->refs;
}

template <typename Interface>
ULONG STDMETHODCALLTYPE releaseRef(Interface* iface) {
  Object* o = self(iface);
  const ULONG left = o->refs - 1;
  release(o);
  return left;
}

// Fills the IUnknown slots of a vtable.
template <typename Vtbl, typename Interface>
Vtbl unknownVtbl() {
  Vtbl v = stubbed<Vtbl>();
  v.QueryInterface = &queryInterface<Interface>;
  v.AddRef = &addRef<Interface>;
  v.Release = &releaseRef<Interface>;
  return v;
}

Object* create(Kind kind, const void* vtbl, const char* kindName, const std::string& suffix = "") {
  static int serial = 0;
  auto* o = new Object{vtbl, kind, std::string(kindName) + "#" + std::to_string(++serial) + suffix};
  ++liveObjects;
  log(o, "created");
  return o;
}

// Hands a new object out as riid, with the one reference it was made with.
HRESULT handOut(Object* o, REFIID riid, void** out) {
  if (answers(o, riid)) {
    *out = o;
    return S_OK;
  }
  *out = nullptr;
  release(o);
  return E_NOINTERFACE;
}

WCHAR* coTaskCopy(const std::wstring& s) {
  auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc((s.size() + 1) * sizeof(WCHAR)));
  if (copy != nullptr)
    std::memcpy(copy, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
  return copy;
}

// --- Tokens -------------------------------------------------------------------

const std::wstring kVoicesCategory = SPCAT_VOICES;

HRESULT STDMETHODCALLTYPE tokenGetStringValue(ISpObjectToken* iface, LPCWSTR valueName,
                                              LPWSTR* value) {
  Object* o = self(iface);
  const auto it = o->voice->values.find(valueName == nullptr ? L"" : valueName);
  HRESULT hr = resultOf("GetStringValue", it == o->voice->values.end() ? SPERR_NOT_FOUND : S_OK);
  *value = SUCCEEDED(hr) && it != o->voice->values.end() ? coTaskCopy(it->second) : nullptr;
  log(o, "GetStringValue\t" + quoted(valueName) + "\t=> " + hresultText(hr) +
             (*value != nullptr ? " " + quoted(*value) : ""));
  return hr;
}

HRESULT STDMETHODCALLTYPE tokenGetId(ISpObjectToken* iface, LPWSTR* id) {
  Object* o = self(iface);
  const HRESULT hr = resultOf("GetId", S_OK);
  *id = SUCCEEDED(hr) ? coTaskCopy(kVoicesCategory + L"\\Tokens\\" + o->voice->id) : nullptr;
  log(o, "GetId\t=> " + hresultText(hr) + (*id != nullptr ? " " + quoted(*id) : ""));
  return hr;
}

// A token's Attributes key: its string values are the voice's attributes.
HRESULT STDMETHODCALLTYPE keyGetStringValue(ISpDataKey* iface, LPCWSTR valueName, LPWSTR* value) {
  Object* o = self(iface);
  const auto it = o->voice->attributes.find(valueName == nullptr ? L"" : valueName);
  const HRESULT hr = resultOf("Attributes.GetStringValue",
                              it == o->voice->attributes.end() ? SPERR_NOT_FOUND : S_OK);
  *value = SUCCEEDED(hr) && it != o->voice->attributes.end() ? coTaskCopy(it->second) : nullptr;
  log(o, "GetStringValue\t" + quoted(valueName) + "\t=> " + hresultText(hr) +
             (*value != nullptr ? " " + quoted(*value) : ""));
  return hr;
}

const ISpDataKeyVtbl keyVtbl = [] {
  auto v = unknownVtbl<ISpDataKeyVtbl, ISpDataKey>();
  v.GetStringValue = &keyGetStringValue;
  return v;
}();

HRESULT STDMETHODCALLTYPE tokenOpenKey(ISpObjectToken* iface, LPCWSTR subKey, ISpDataKey** out) {
  Object* o = self(iface);
  const bool attributes =
      subKey != nullptr && std::wstring(subKey) == L"Attributes" && !o->voice->attributes.empty();
  const HRESULT hr = resultOf("OpenKey", attributes ? S_OK : SPERR_NOT_FOUND);
  Object* key = nullptr;
  if (SUCCEEDED(hr)) {
    key = create(Kind::Key, &keyVtbl, "key", ":" + toUtf8(o->voice->id));
    key->voice = o->voice;
  }
  *out = reinterpret_cast<ISpDataKey*>(key);
  log(o, "OpenKey\t" + quoted(subKey) + "\t=> " + hresultText(hr) +
             (key != nullptr ? " " + key->name : ""));
  return hr;
}

const ISpObjectTokenVtbl tokenVtbl = [] {
  auto v = unknownVtbl<ISpObjectTokenVtbl, ISpObjectToken>();
  v.GetStringValue = &tokenGetStringValue;
  v.GetId = &tokenGetId;
  v.OpenKey = &tokenOpenKey;
  return v;
}();

// --- The enumeration of the voices -------------------------------------------

HRESULT STDMETHODCALLTYPE enumNext(IEnumSpObjectTokens* iface, ULONG count, ISpObjectToken** tokens,
                                   ULONG* fetched) {
  Object* o = self(iface);
  const std::vector<Voice>& voices = config().voices;
  ULONG n = 0;
  HRESULT hr = resultOf("Next", S_OK);
  std::string handed;
  if (SUCCEEDED(hr)) {
    for (; n < count && o->position < voices.size(); ++n, ++o->position) {
      const Voice& voice = voices[o->position];
      Object* token = create(Kind::Token, &tokenVtbl, "token", ":" + toUtf8(voice.id));
      token->voice = &voice;
      tokens[n] = reinterpret_cast<ISpObjectToken*>(token);
      handed += " " + token->name;
    }
    if (hr == S_OK && n < count)
      hr = S_FALSE;
  }
  if (fetched != nullptr)
    *fetched = n;
  log(o, "Next\t" + std::to_string(count) + "\tfetched=" + (fetched != nullptr ? "ptr" : "null") +
             "\t=> " + hresultText(hr) + handed);
  return hr;
}

HRESULT STDMETHODCALLTYPE enumGetCount(IEnumSpObjectTokens* iface, ULONG* count) {
  Object* o = self(iface);
  const HRESULT hr = resultOf("GetCount", S_OK);
  if (SUCCEEDED(hr))
    *count = static_cast<ULONG>(config().voices.size());
  log(o, "GetCount\t=> " + hresultText(hr) +
             (SUCCEEDED(hr) ? " " + std::to_string(config().voices.size()) : ""));
  return hr;
}

const IEnumSpObjectTokensVtbl enumVtbl = [] {
  auto v = unknownVtbl<IEnumSpObjectTokensVtbl, IEnumSpObjectTokens>();
  v.Next = &enumNext;
  v.GetCount = &enumGetCount;
  return v;
}();

// --- The token category -------------------------------------------------------

HRESULT STDMETHODCALLTYPE categorySetId(ISpObjectTokenCategory* iface, LPCWSTR id,
                                        WINBOOL createIfMissing) {
  Object* o = self(iface);
  const HRESULT hr = resultOf("SetId", S_OK);
  o->voicesCategory = SUCCEEDED(hr) && id != nullptr && kVoicesCategory == id;
  log(o, "SetId\t" + quoted(id) + "\tcreate=" + std::to_string(createIfMissing) + "\t=> " +
             hresultText(hr));
  return hr;
}

HRESULT STDMETHODCALLTYPE categoryEnumTokens(ISpObjectTokenCategory* iface, LPCWSTR required,
                                             LPCWSTR optional, IEnumSpObjectTokens** out) {
  Object* o = self(iface);
  HRESULT hr = resultOf("EnumTokens", o->voicesCategory ? S_OK : SPERR_NOT_FOUND);
  Object* e = nullptr;
  if (SUCCEEDED(hr))
    e = create(Kind::Enumeration, &enumVtbl, "enum");
  *out = reinterpret_cast<IEnumSpObjectTokens*>(e);
  log(o, "EnumTokens\t" + quoted(required) + "\t" + quoted(optional) + "\t=> " + hresultText(hr) +
             (e != nullptr ? " " + e->name : ""));
  return hr;
}

const ISpObjectTokenCategoryVtbl categoryVtbl = [] {
  auto v = unknownVtbl<ISpObjectTokenCategoryVtbl, ISpObjectTokenCategory>();
  v.SetId = &categorySetId;
  v.EnumTokens = &categoryEnumTokens;
  return v;
}();

// --- The voice ----------------------------------------------------------------

HRESULT STDMETHODCALLTYPE voiceSetVoice(ISpVoice* iface, ISpObjectToken* token) {
  Object* o = self(iface);
  Object* t = reinterpret_cast<Object*>(token);
  const HRESULT hr = resultOf("SetVoice", S_OK);
  log(o, "SetVoice\t" + describe(t) + "\t=> " + hresultText(hr));
  if (SUCCEEDED(hr)) {
    // The voice keeps the token it speaks with, as SAPI's does.
    if (t != nullptr)
      addRef(token);
    if (Object* old = std::exchange(o->currentToken, t))
      release(old);
  }
  return hr;
}

HRESULT STDMETHODCALLTYPE voiceSpeak(ISpVoice* iface, LPCWSTR text, DWORD flags, ULONG* stream) {
  Object* o = self(iface);
  static ULONG streams = 0;
  const HRESULT hr = resultOf("Speak", S_OK);
  if (SUCCEEDED(hr) && stream != nullptr)
    *stream = ++streams;
  log(o, "Speak\t" + quoted(text) + "\tflags=" + std::to_string(flags) +
             "\tstream=" + (stream != nullptr ? "ptr" : "null") + "\t=> " + hresultText(hr));
  return hr;
}

const ISpVoiceVtbl voiceVtbl = [] {
  auto v = unknownVtbl<ISpVoiceVtbl, ISpVoice>();
  v.SetVoice = &voiceSetVoice;
  v.Speak = &voiceSpeak;
  return v;
}();

void release(Object* o) {
  --o->refs;
  log(o, "Release\t=> " + std::to_string(o->refs));
  if (o->refs != 0)
    return;
  if (o->currentToken != nullptr)
    release(std::exchange(o->currentToken, nullptr));
  log(o, "destroyed");
  --liveObjects;
  delete o;
}

// --- The class factories ------------------------------------------------------

HRESULT STDMETHODCALLTYPE factoryCreateInstance(IClassFactory* iface, IUnknown* outer, REFIID riid,
                                                void** out) {
  Object* f = self(iface);
  *out = nullptr;
  HRESULT hr = resultOf("CreateInstance", outer != nullptr ? CLASS_E_NOAGGREGATION : S_OK);
  Object* o = nullptr;
  if (SUCCEEDED(hr)) {
    o = IsEqualCLSID(f->factoryClass, CLSID_SpVoice)
            ? create(Kind::Voice, &voiceVtbl, "voice")
            : create(Kind::Category, &categoryVtbl, "category");
    hr = handOut(o, riid, out);
  }
  log(f, "CreateInstance\touter=" + std::string(outer != nullptr ? "ptr" : "null") + "\t" +
             iidText(riid) + "\t=> " + hresultText(hr) + (*out != nullptr ? " " + o->name : ""));
  return hr;
}

HRESULT STDMETHODCALLTYPE factoryLockServer(IClassFactory* iface, WINBOOL lock) {
  log(self(iface), "LockServer\t" + std::to_string(lock) + "\t=> " + hresultText(S_OK));
  return S_OK;
}

const IClassFactoryVtbl factoryVtbl = [] {
  auto v = unknownVtbl<IClassFactoryVtbl, IClassFactory>();
  v.CreateInstance = &factoryCreateInstance;
  v.LockServer = &factoryLockServer;
  return v;
}();

}  // namespace

// --- The DLL's entry points ---------------------------------------------------

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
  *out = nullptr;
  const bool known =
      IsEqualCLSID(clsid, CLSID_SpVoice) || IsEqualCLSID(clsid, CLSID_SpObjectTokenCategory);
  HRESULT hr = CLASS_E_CLASSNOTAVAILABLE;
  std::string made;
  if (known) {
    Object* f = create(Kind::Factory, &factoryVtbl, "factory");
    f->factoryClass = clsid;
    made = " " + f->name;
    hr = handOut(f, riid, out);
  }
  logLine("dll\tDllGetClassObject\t" + iidText(clsid) + "\t" + iidText(riid) + "\t=> " +
          hresultText(hr) + made);
  return hr;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  const HRESULT hr = liveObjects == 0 ? S_OK : S_FALSE;
  logLine("dll\tDllCanUnloadNow\t=> " + hresultText(hr));
  return hr;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH)
    logLine("dll\tloaded");
  else if (reason == DLL_PROCESS_DETACH)
    logLine("dll\tunloaded\tlive objects " + std::to_string(liveObjects));
  return TRUE;
}
