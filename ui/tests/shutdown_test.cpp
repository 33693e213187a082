#include "ui/app/shutdown.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace vantrel {
namespace {

std::string order;
void stepA() {
  order += 'a';
}
void stepB() {
  order += 'b';
}
void stepThatRunsTheListAgain() {
  order += 'r';
  runExitSteps();
}

class ExitStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    discardExitSteps();
    order.clear();
  }
  void TearDown() override { discardExitSteps(); }
};

// A step registered twice is held once; the list runs in order of
// registration and is empty afterwards, even when a step runs it again.
TEST_F(ExitStepsTest, EachStepRunsOnceInOrderOfRegistration) {
  registerExitStep(stepA);
  registerExitStep(stepB);
  registerExitStep(stepA);
  registerExitStep(stepThatRunsTheListAgain);
  runExitSteps();
  EXPECT_EQ(order, "abr");
  runExitSteps();
  EXPECT_EQ(order, "abr");
}

TEST_F(ExitStepsTest, DiscardedStepsNeverRun) {
  registerExitStep(stepA);
  discardExitSteps();
  runExitSteps();
  EXPECT_EQ(order, "");
}

void printStep() {
  std::fputs("exit step ran\n", stderr);
}

// endProgram runs the steps, then ends the process with the code given; the
// C library's clean-up, which runs the list again, finds it empty.
TEST(EndProgramTest, RunsTheStepsOnceAndEndsWithTheCode) {
  EXPECT_EXIT(
      {
        registerExitStep(printStep);
        endProgram(7);
      },
      ::testing::ExitedWithCode(7), "^exit step ran\n$");
  EXPECT_EXIT(
      {
        registerExitStep(printStep);
        runExitSteps();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^exit step ran\n$");
}

TEST(FloatingPointTest, ResetGivesRoundToNearestWithExceptionsMasked) {
  std::fesetround(FE_UPWARD);
  resetFloatingPoint();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  volatile double zero = 0.0;
  EXPECT_TRUE(std::isinf(1.0 / zero));  // no trap
  EXPECT_TRUE(std::isnan(zero / zero));
}

}  // namespace
}  // namespace vantrel
