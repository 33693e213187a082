// The widget tests run on a real X display (scripts/with-test-env.sh starts
// a private Xvfb); the test list is read without one.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/qt/qt_translation.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests))
    return RUN_ALL_TESTS();
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fprintf(stderr,
                 "these tests need an X display: run them under scripts/with-test-env.sh\n");
    return 1;
  }
  QApplication app(argc, argv);
  vantrel::loadQtChineseTranslation(app);  // as the program does
  return RUN_ALL_TESTS();
}
