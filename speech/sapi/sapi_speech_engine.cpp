#include "speech/sapi/sapi_speech_engine.h"

#include <windows.h>
// windows.h first: the SAPI headers build on it.
#include <sapi.h>
#include <sperror.h>

#include <optional>

#include "core/gbk.h"
#include "speech/reading/phrase_reading.h"
#include "speech/sapi/com_ref.h"
#include "speech/sapi/voice_tokens.h"

namespace vantrel::sapi {
namespace {

// Every class context the voice may live in: in the process, in a handler,
// or in a local server.
constexpr DWORD kAnyContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// A Chinese voice of Windows says a lone Latin capital by its English letter
// name, as Chinese programmers read hexadecimal aloud; the names stay a space
// apart, as Windows' own calculator hands them to Narrator, so that two
// letters are never taken for one English word ("AB", "DEF"). E stays E too:
// 鹅, the pinyin chart's name that espeak-ng's Mandarin needs because its own
// E differs from 一 by the tone alone, would mean nothing to a Cantonese or
// Taiwanese voice.
const reading::LetterForm kLetters = {{"A", "B", "C", "D", "E", "F"}};

std::wstring utf8ToWide(const std::string& utf8) {
  if (utf8.empty())
    return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

// The calculator's GBK texts meet SAPI's UTF-16 here, through the one GBK
// boundary of the core and the system's UTF-8 converter.
std::wstring toWide(const Text& gbk) {
  return utf8ToWide(gbkToUtf8(gbk));
}

// A character with no GBK form becomes "?", as the code page's default
// character would.
Text fromWide(const WCHAR* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1)
    return {};
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8ToGbk(utf8);
}

// One string value of a token, or of one of its keys (a token is a key
// itself): a value that is not there is told apart from one that cannot be
// read.
VoiceToken::Read readStringValue(ISpDataKey* key, const wchar_t* name, Text& out) {
  CoTaskString value;
  const HRESULT hr = key->GetStringValue(name, value.put());
  if (hr == SPERR_NOT_FOUND)
    return VoiceToken::Read::NotFound;
  if (FAILED(hr) || value.get() == nullptr)
    return VoiceToken::Read::Failed;
  out = fromWide(value.get());
  return VoiceToken::Read::Ok;
}

class SapiToken final : public VoiceToken {
 public:
  SapiToken(ComRef<ISpObjectToken> token, ISpVoice* voice)
      : token_(std::move(token)), voice_(voice) {}

  Read readString(const std::optional<std::string>& valueName, Text& out) override {
    const std::wstring wideName = valueName ? toWide(*valueName) : std::wstring();
    return readStringValue(token_.get(), valueName ? wideName.c_str() : nullptr, out);
  }

  Read readAttribute(const std::string& name, Text& out) override {
    ComRef<ISpDataKey> attributes;
    const HRESULT hr = token_->OpenKey(L"Attributes", attributes.put());
    if (hr == SPERR_NOT_FOUND)
      return Read::NotFound;
    if (FAILED(hr) || !attributes)
      return Read::Failed;
    return readStringValue(attributes.get(), toWide(name).c_str(), out);
  }

  bool makeCurrent() override { return SUCCEEDED(voice_->SetVoice(token_.get())); }

 private:
  ComRef<ISpObjectToken> token_;
  ISpVoice* voice_;
};

class SapiEnumeration final : public VoiceEnumeration {
 public:
  SapiEnumeration(ComRef<IEnumSpObjectTokens> tokens, ISpVoice* voice)
      : tokens_(std::move(tokens)), voice_(voice) {}

  std::unique_ptr<VoiceToken> next() override {
    ComRef<ISpObjectToken> token;
    if (tokens_->Next(1, token.put(), nullptr) != S_OK || !token)
      return nullptr;
    return std::make_unique<SapiToken>(std::move(token), voice_);
  }

 private:
  ComRef<IEnumSpObjectTokens> tokens_;
  ISpVoice* voice_;
};

class SapiCatalogue final : public VoiceCatalogue {
 public:
  explicit SapiCatalogue(ISpVoice* voice) : voice_(voice) {}

  std::unique_ptr<VoiceEnumeration> enumerate() override {
    ComRef<IEnumSpObjectTokens> tokens;
    {
      // The category is needed only to start the enumeration.
      ComRef<ISpObjectTokenCategory> category;
      if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, kAnyContext,
                                  IID_ISpObjectTokenCategory, category.putVoid())) ||
          FAILED(category->SetId(SPCAT_VOICES, FALSE)))
        return nullptr;
      // Only plain success counts: S_FALSE and other remarks do not.
      if (category->EnumTokens(L"", L"", tokens.put()) != S_OK || !tokens)
        return nullptr;
    }
    ULONG count = 0;
    if (FAILED(tokens->GetCount(&count)))
      return nullptr;
    return std::make_unique<SapiEnumeration>(std::move(tokens), voice_);
  }

  uint16_t userUiLanguage() override { return GetUserDefaultUILanguage(); }

 private:
  ISpVoice* voice_;
};

class SapiSpeechEngine final : public SpeechEngine {
 public:
  ~SapiSpeechEngine() override { close(); }

  void open() override {
    if (voice_)
      return;
    apartment_.emplace();
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, kAnyContext, IID_ISpVoice,
                                voice_.putVoid())) ||
        !voice_) {
      voice_.reset();
      apartment_.reset();
      return;
    }
    SapiCatalogue catalogue(voice_.get());
    chooseDefaultVoice(catalogue);
  }

  void close() override {
    if (!voice_)
      return;
    voice_.reset();      // Release
    apartment_.reset();  // then CoUninitialize
  }

  bool isOpen() const override { return static_cast<bool>(voice_); }

  bool speak(const Text& phrase) override {
    if (!voice_)
      return false;
    // A Chinese voice reads a run of digits as one decimal quantity (a binary
    // 1010 as 一千零一十) and spells out 1e+020 or 1.#INF, so a result goes
    // in words, in the radix it is written in. A key's single digit or letter
    // it says right as it is.
    const std::wstring wide =
        utf8ToWide(reading::readResult(gbkToUtf8(phrase), readingRadix_, kLetters));
    // Queued and played in order; earlier phrases are never purged.
    return SUCCEEDED(voice_->Speak(wide.c_str(), SPF_ASYNC, nullptr));
  }

  std::vector<Text> listVoices() override {
    if (!voice_)
      return {};
    SapiCatalogue catalogue(voice_.get());
    return listVoiceNames(catalogue);
  }

  bool selectVoice(const Text& name) override {
    if (!voice_)
      return false;
    SapiCatalogue catalogue(voice_.get());
    return selectVoiceByName(catalogue, name);
  }

  void setReadingRadix(Radix radix) override { readingRadix_ = radix; }

  bool missingChineseVoice() override {
    if (!voice_)
      return false;
    SapiCatalogue catalogue(voice_.get());
    return anyChineseVoice(catalogue) == false;
  }

 private:
  // Declared first so that it is dropped last: the voice is released while
  // COM is still initialised.
  std::optional<ComApartment> apartment_;
  ComRef<ISpVoice> voice_;
  Radix readingRadix_ = Radix::Decimal;
};

}  // namespace

std::unique_ptr<SpeechEngine> makeSapiSpeechEngine() {
  return std::make_unique<SapiSpeechEngine>();
}

}  // namespace vantrel::sapi
