/*
 * Checks the voice-name, voice-selection and Chinese-voice functions against FakeCatalogue, a
 * VoiceCatalogue held in memory whose Walk hands out Tokens that index into its voices_ vector.
 * Each test builds a list of FakeVoice values, runs one function on the catalogue, and then checks
 * the returned names or the record of makeCurrent calls in switches. The languageQueries counter
 * records how often the user UI language was asked for. Tokens and Walks keep a reference to their
 * catalogue, so they must not outlive it.
 */
#include "speech/sapi/voice_tokens.h"

#include <gtest/gtest.h>

#include <map>

namespace vantrel::sapi {
namespace {

// A voices category held in memory: each voice has its string values by value
// name ("" is the default value) and its attributes; a missing value reads as
// NotFound, and a value listed in failing reads as a failure of another kind.
struct FakeVoice {
  std::map<std::string, Text> values;
  // Value names whose read returns Failed; they are checked before values, so a name that is both
  // listed here and present in values still fails.
  std::vector<std::string> failing = {};
  // What makeCurrent returns for this voice; the switch is recorded in switches either way.
  bool switchSucceeds = true;
  std::map<std::string, Text> attributes = {};
};

class FakeCatalogue final : public VoiceCatalogue {
 public:
  explicit FakeCatalogue(std::vector<FakeVoice> voices) : voices_(std::move(voices)) {}

  // Makes enumerate return null, standing for a category that cannot be enumerated.
  bool enumerationFails = false;
  // With 0x804 the first value name read is "804".
  uint16_t language = 0x804;
  int languageQueries = 0;
  std::vector<size_t> switches;  // indices passed to makeCurrent, in order

  std::unique_ptr<VoiceEnumeration> enumerate() override {
    if (enumerationFails)
      return nullptr;
    return std::make_unique<Walk>(*this);
  }
  uint16_t userUiLanguage() override {
    ++languageQueries;
    return language;
  }

 private:
  class Token final : public VoiceToken {
   public:
    Token(FakeCatalogue& c, size_t i) : c_(c), i_(i) {}
    // A nullopt name reads the default value "". Failed is checked before the lookup, so it wins
    // over a present value.
    Read readString(const std::optional<std::string>& valueName, Text& out) override {
      const FakeVoice& v = c_.voices_[i_];
      const std::string key = valueName.value_or("");
      for (const auto& f : v.failing)
        if (f == key)
          return Read::Failed;
      const auto it = v.values.find(key);
      if (it == v.values.end())
        return Read::NotFound;
      out = it->second;
      return Read::Ok;
    }
    Read readAttribute(const std::string& name, Text& out) override {
      const auto& attributes = c_.voices_[i_].attributes;
      const auto it = attributes.find(name);
      if (it == attributes.end())
        return Read::NotFound;
      out = it->second;
      return Read::Ok;
    }
    bool makeCurrent() override {
      c_.switches.push_back(i_);
      return c_.voices_[i_].switchSucceeds;
    }

   private:
    FakeCatalogue& c_;
    size_t i_;
  };
  class Walk final : public VoiceEnumeration {
   public:
    explicit Walk(FakeCatalogue& c) : c_(c) {}
    std::unique_ptr<VoiceToken> next() override {
      if (i_ >= c_.voices_.size())
        return nullptr;
      // The post-increment gives this token the current index and moves the walk on; once every
      // voice is handed out, next returns nullptr.
      return std::make_unique<Token>(c_, i_++);
    }

   private:
    FakeCatalogue& c_;
    size_t i_ = 0;
  };

  std::vector<FakeVoice> voices_;
};

// The only value is the default one, so the language-named read is NotFound in every UI language
// and falls back to this name.
FakeVoice named(Text name) {
  return FakeVoice{{{"", std::move(name)}}};
}
// Both "804" and the default read fail, so under the default 0x804 language readVoiceName gives
// nothing, and it never falls back because Failed is not NotFound.
FakeVoice unreadable() {
  return FakeVoice{{}, {"804", ""}};
}

constexpr std::string_view kChineseWord = "\xD6\xD0\xCE\xC4";  // 中文

// 0x7C04 keeps all four digits, and 0 still gives one digit.
TEST(SapiVoiceNames, LanguageValueNameIsUpperHexWithoutLeadingZeros) {
  EXPECT_EQ(languageValueName(0x0804), "804");
  EXPECT_EQ(languageValueName(0x0409), "409");
  EXPECT_EQ(languageValueName(0x7C04), "7C04");
  EXPECT_EQ(languageValueName(0), "0");
}

TEST(SapiVoiceNames, UiLanguageDescriptionFirstThenDefault) {
  FakeCatalogue catalogue({
      FakeVoice{{{"804", "Huihui " + Text(kChineseWord)}, {"", "Huihui"}}},
      FakeVoice{{{"409", "Zira"}, {"", "Microsoft Zira"}}},  // no Chinese description
      FakeVoice{{{"409", "David"}}},                         // nothing readable in 804
      FakeVoice{{{"", "Broken"}}, {"804"}},                  // a failed read is not "not found"
  });
  // Zira has no 804 value, so its default is used. David has neither value, so he gets empty text.
  // Broken's 804 read fails, so there is no fallback and it also gets empty text.
  EXPECT_EQ(listVoiceNames(catalogue),
            (std::vector<Text>{"Huihui " + Text(kChineseWord), "Microsoft Zira", "", ""}));
  EXPECT_EQ(catalogue.languageQueries, 4);  // asked afresh for every voice

  catalogue.language = 0x409;
  // Under 0x409 Huihui and Broken have no 409 value and fall back to their defaults.
  EXPECT_EQ(listVoiceNames(catalogue), (std::vector<Text>{"Huihui", "Zira", "David", "Broken"}));
}

// A null enumeration makes every function give its empty answer and never switch.
TEST(SapiVoiceNames, NoEnumerationGivesNoVoices) {
  FakeCatalogue catalogue({named("Anna")});
  catalogue.enumerationFails = true;
  EXPECT_TRUE(listVoiceNames(catalogue).empty());
  EXPECT_FALSE(selectVoiceByName(catalogue, "Anna"));
  chooseDefaultVoice(catalogue);
  EXPECT_TRUE(catalogue.switches.empty());
}

TEST(SapiSelectVoice, MatchesWholeNameByteForByte) {
  FakeCatalogue catalogue(
      {unreadable(), named("Chinese"), named("chinese voice"), named("chinese"), named("chinese")});
  EXPECT_FALSE(selectVoiceByName(catalogue, "chinese voic"));
  EXPECT_FALSE(selectVoiceByName(catalogue, "CHINESE"));
  EXPECT_TRUE(catalogue.switches.empty());
  // Of two equal names the first enumerated wins; an unreadable voice never
  // matches, not even the empty text.
  EXPECT_TRUE(selectVoiceByName(catalogue, "chinese"));
  EXPECT_FALSE(selectVoiceByName(catalogue, ""));
  // "chinese" first matches at index 3, because index 1 differs in case and index 2 is longer, so
  // that is the only switch. The earlier misses recorded none.
  EXPECT_EQ(catalogue.switches, (std::vector<size_t>{3}));
}

TEST(SapiSelectVoice, EmptyTextSelectsAReadableEmptyName) {
  FakeCatalogue catalogue({named("Anna"), named("")});
  EXPECT_TRUE(selectVoiceByName(catalogue, ""));
  EXPECT_EQ(catalogue.switches, (std::vector<size_t>{1}));
}

TEST(SapiSelectVoice, AFailedSwitchIsFalseAndStopsTheWalk) {
  FakeVoice refusing = named("Anna");
  refusing.switchSucceeds = false;
  FakeCatalogue catalogue({refusing, named("Anna")});
  EXPECT_FALSE(selectVoiceByName(catalogue, "Anna"));
  // The first match's makeCurrent result is returned at once, and the second Anna is never tried.
  EXPECT_EQ(catalogue.switches, (std::vector<size_t>{0}));
}

TEST(SapiDefaultVoice, FirstChineseNameInAnyLetterCaseOrChineseWord) {
  struct Row {
    const char* what;
    std::vector<FakeVoice> voices;
    std::vector<size_t> switches;
  };
  // Each row lists the voices and the indices expected in switches. Names are read through the
  // default value because 804 is NotFound.
  const Row rows[] = {
      {"mixed case", {named("Anna"), named("Microsoft ChInEsE Voice"), named("chinese")}, {1}},
      {"chinese word", {named("Anna"), named("Huihui " + Text(kChineseWord))}, {1}},
      {"unreadable skipped", {unreadable(), named("chinese")}, {1}},
      {"none matches", {named("Anna"), named("Zira")}, {}},
      {"no voices", {}, {}},
  };
  for (const Row& row : rows) {
    FakeCatalogue catalogue(row.voices);
    chooseDefaultVoice(catalogue);
    EXPECT_EQ(catalogue.switches, row.switches) << row.what;
  }
}

TEST(SapiDefaultVoice, StopsAtTheFirstMatchEvenWhenItsSwitchFails) {
  FakeVoice refusing = named("Chinese A");
  refusing.switchSucceeds = false;
  FakeCatalogue catalogue({refusing, named("Chinese B")});
  chooseDefaultVoice(catalogue);
  // The refused switch is the only one recorded, and Chinese B is never tried.
  EXPECT_EQ(catalogue.switches, (std::vector<size_t>{0}));
}

TEST(SapiChineseVoice, AnyIdOfChinesePrimaryLanguageCounts) {
  const struct {
    const char* languages;
    bool chinese;
  } rows[] = {
      {"804", true},  {"404", true},       {"C04", true},      {"c04", true},  {"1004", true},
      {"1404", true}, {"409;804", true},   {"804; 409", true}, {"0804", true}, {"409", false},
      {"411", false}, {"", false},         {";", false},       {"8O4", false}, {"x804", false},
      {"84", false},  {"409;4090", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(namesChineseLanguage(row.languages), row.chinese) << row.languages;
}

TEST(SapiChineseVoice, FoundByAnyVoicesLanguageAttribute) {
  FakeVoice english = named("Microsoft Zira");
  english.attributes = {{"Language", "409"}};
  FakeVoice chinese = named("Anna");  // the name does not matter here
  chinese.attributes = {{"Language", "804"}};
  FakeVoice unknown = named("Chinese");  // nor here: it has no Language
  struct Row {
    const char* what;
    std::vector<FakeVoice> voices;
    // false means the voices were enumerated and none had a Chinese Language attribute; nullopt
    // means there was no enumeration.
    std::optional<bool> found;
  };
  const Row rows[] = {
      {"English only", {english, unknown}, false},
      {"a Chinese voice after others", {english, unknown, chinese}, true},
      {"no voices", {}, false},
  };
  for (const Row& row : rows) {
    FakeCatalogue catalogue(row.voices);
    EXPECT_EQ(anyChineseVoice(catalogue), row.found) << row.what;
  }
  FakeCatalogue broken({chinese});
  broken.enumerationFails = true;
  EXPECT_EQ(anyChineseVoice(broken), std::nullopt);
}

}  // namespace
}  // namespace vantrel::sapi
