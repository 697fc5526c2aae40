// The frame timer: when it hands its tick to the message loop, and when not.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/dx_timer.h"
#include "host/headless/headless_host.h"

namespace {

// Each test counts the timer's ticks; `Pass` runs one idle pass of the application.
class Timer : public ::testing::Test {
 protected:
  Timer() {
    timer.OnTimer = [this](TDXTimer&, std::int32_t) { ++ticks; };
  }
  void Pass() { application.Idle(); }

  std::ostringstream errors;
  THeadlessHost host{errors};
  TApplication application{host};
  TDXTimer timer{application};
  int ticks = 0;
};

// Enabling before `Loaded` only records the setting; after `Loaded`, each pass gives one tick, and
// disabling removes the timer's idle handler.
TEST_F(Timer, WhileLoadingEnabledIsOnlyStored) {
  timer.SetEnabled(true);
  Pass();
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(ticks, 0);
  timer.Loaded();
  Pass();
  Pass();
  EXPECT_TRUE(timer.Running());
  EXPECT_EQ(ticks, 2);
  timer.SetEnabled(false);
  Pass();
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(application.HasIdleHandlers());
}

TEST_F(Timer, ActiveOnlyDecidesWhetherItTicksWhileTheApplicationIsInactive) {
  // Both settings run on one fixture: `ticks` is reset each round, and the timer is disabled at
  // the end so the next round starts stopped.
  for (const bool active_only : {true, false}) {
    timer.ActiveOnly = active_only;
    timer.Loaded();
    timer.SetEnabled(true);
    ticks = 0;
    application.SetActive(false);
    Pass();
    EXPECT_EQ(ticks, active_only ? 0 : 1);
    application.SetActive(true);
    Pass();
    EXPECT_EQ(ticks, active_only ? 1 : 2);
    timer.SetEnabled(false);
  }
}

// Enabled while inactive, the timer does not tick until the application becomes active again.
TEST_F(Timer, ATimerStartedWhileTheApplicationIsInactiveWaitsForItsActivation) {
  application.SetActive(false);
  timer.Loaded();
  timer.SetEnabled(true);
  Pass();
  EXPECT_EQ(ticks, 0);
  application.SetActive(true);
  Pass();
  EXPECT_EQ(ticks, 1);
}

}  // namespace
