// The SAPI engine against the system's own SAPI (Wine's under the cross
// build). What every SAPI must allow is checked here; whether a phrase is
// heard, and how voices are named, depends on the voices installed.

#include <windows.h>

#include <gtest/gtest.h>

#include "speech/sapi/sapi_speech_engine.h"

namespace vantrel::sapi {
namespace {

// Whether this thread is in a COM apartment, without changing that: a
// successful CoInitialize is undone at once.
bool threadInApartment() {
  const HRESULT hr = CoInitialize(nullptr);
  if (SUCCEEDED(hr))
    CoUninitialize();
  return hr == S_FALSE;
}

// The voice tokens registered for the machine, counted from the registry
// itself rather than through SAPI.
size_t registeredVoiceCount() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return 0;
  DWORD count = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return count;
}

TEST(SapiEngine, EmptyEngineRefusesEverything) {
  auto engine = makeSapiSpeechEngine();
  EXPECT_FALSE(engine->isOpen());
  EXPECT_FALSE(engine->speak("1"));
  EXPECT_TRUE(engine->listVoices().empty());
  EXPECT_FALSE(engine->selectVoice(""));
  engine->close();  // nothing to close
  EXPECT_FALSE(threadInApartment());
}

TEST(SapiEngine, OpenCloseAndReopenBalanceComOnTheThread) {
  auto engine = makeSapiSpeechEngine();
  engine->open();
  if (!engine->isOpen())
    GTEST_SKIP() << "no SAPI voice object on this system";
  EXPECT_TRUE(threadInApartment());
  engine->open();  // already open: nothing happens
  engine->reopen();
  EXPECT_TRUE(engine->isOpen());
  engine->close();
  EXPECT_FALSE(engine->isOpen());
  EXPECT_FALSE(threadInApartment());
  EXPECT_TRUE(engine->listVoices().empty());
}

TEST(SapiEngine, LeavesAnApartmentItDidNotMakeInitialised) {
  // Start-up initialises OLE before the engine opens; closing the engine
  // must not take that away.
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  {
    auto engine = makeSapiSpeechEngine();
    engine->open();
    engine->close();
    engine->open();
  }  // dropped while open
  EXPECT_TRUE(threadInApartment());
  OleUninitialize();
  EXPECT_FALSE(threadInApartment());
}

TEST(SapiEngine, ListsOneEntryPerRegisteredVoice) {
  auto engine = makeSapiSpeechEngine();
  engine->open();
  if (!engine->isOpen())
    GTEST_SKIP() << "no SAPI voice object on this system";
  const std::vector<Text> names = engine->listVoices();
  EXPECT_EQ(names.size(), registeredVoiceCount());
  EXPECT_FALSE(engine->selectVoice("no voice has this name"));
}

}  // namespace
}  // namespace vantrel::sapi
