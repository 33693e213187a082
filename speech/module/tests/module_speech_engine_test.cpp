// The platform engine loaded from its module: nothing of it is loaded before
// it opens, it then behaves as the engine it holds, and a module that cannot
// be loaded leaves an engine that stays empty, as one that fails to open.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "speech/module/module_speech_engine.h"

namespace vantrel {
namespace {

bool moduleLoaded(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr)
    dlclose(handle);  // drops only the reference RTLD_NOLOAD took
  return handle != nullptr;
}

TEST(ModuleSpeechEngineTest, ThePlatformModuleIsLoadedOnlyWhenTheEngineOpens) {
  ModuleSpeechEngine engine(VANTREL_TEST_PLATFORM_MODULE);
  engine.setReadingRadix(Radix::Binary);
  EXPECT_FALSE(engine.isOpen());
  EXPECT_TRUE(engine.listVoices().empty());
  EXPECT_FALSE(engine.speak("1"));
  EXPECT_FALSE(moduleLoaded(VANTREL_TEST_PLATFORM_MODULE));

  engine.open();
  EXPECT_TRUE(moduleLoaded(VANTREL_TEST_PLATFORM_MODULE));
  if (!engine.isOpen())
    GTEST_SKIP() << "the platform engine cannot open here (no sound server?)";
  EXPECT_FALSE(engine.listVoices().empty());
  engine.close();
  EXPECT_FALSE(engine.isOpen());
  EXPECT_TRUE(engine.listVoices().empty());
  // Reopening uses the engine already made.
  engine.reopen();
  EXPECT_TRUE(engine.isOpen());
  engine.close();
}

TEST(ModuleSpeechEngineTest, AModuleThatCannotBeLoadedLeavesTheEngineEmpty) {
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"no path at all", ""},
      {"no such file", "/nonexistent/vantrel/platform-engine.so"},
      {"not a shared object", VANTREL_TEST_NOT_A_MODULE},
      {"a library without the entry", VANTREL_TEST_LIBRARY_WITHOUT_ENTRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleSpeechEngine engine(c.path);
    engine.open();
    engine.reopen();
    EXPECT_FALSE(engine.isOpen());
    EXPECT_FALSE(engine.speak("1"));
    EXPECT_TRUE(engine.listVoices().empty());
    EXPECT_FALSE(engine.selectVoice("Chinese (Mandarin, latin as Pinyin)"));
    engine.close();
  }
}

}  // namespace
}  // namespace vantrel
