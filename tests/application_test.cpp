// The steppable message loop: what one step does, and hooks that several
// parties share without taking each other's place.
#include "engine/application.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/dx_timer.h"
#include "host/headless/headless_host.h"

namespace {

struct TLoggingForm : TForm {
  using TForm::TForm;
  void Show() override { log += "show "; }
  void Destroy() override { log += "destroy "; }
  void KeyDown(std::uint16_t key, bool) override { log += "down" + std::to_string(key) + " "; }
  std::string log;
};

class Loop : public ::testing::Test {
 protected:
  Loop() {
    application.AddIdleHandler(this, [this] { form.log += "idle "; });
    application.Start(form);
  }
  void Post(THostEvent::EKind kind, std::uint16_t key = 0) {
    THostEvent event;
    event.Kind = kind;
    event.Key = key;
    host.Post(event);
  }

  std::ostringstream errors;
  THeadlessHost host{errors};
  TApplication application{host};
  TLoggingForm form{application};
};

TEST_F(Loop, AStepHandlesEveryWaitingEventThenOneIdlePassAndStopsAtClose) {
  using K = THostEvent::EKind;
  Post(K::KeyDown, 1);
  Post(K::KeyDown, 2);
  EXPECT_TRUE(application.Step());
  EXPECT_TRUE(application.Step());
  Post(K::KeyDown, 3);
  Post(K::Close);
  Post(K::KeyDown, 4);  // after the close: never handled
  EXPECT_FALSE(application.Step());
  application.Finish();
  EXPECT_EQ(form.log, "show down1 down2 idle idle down3 destroy ");
}

TEST_F(Loop, HooksOfSeveralPartiesAllRunAndEachLeavesOnItsOwn) {
  int heard_by_other = 0, idle_other = 0;
  const int other = 0;  // a second party's key
  application.AddMessageListener(&other, [&](const THostEvent&) { ++heard_by_other; });
  application.AddIdleHandler(&other, [&] {
    ++idle_other;
    application.RemoveIdleHandler(&other);  // leaving from inside its own call
  });
  Post(THostEvent::EKind::KeyDown, 7);
  application.Step();
  application.Step();
  EXPECT_EQ(form.log, "show down7 idle idle ");
  EXPECT_EQ(heard_by_other, 1);
  EXPECT_EQ(idle_other, 1);
  application.RemoveIdleHandler(this);
  EXPECT_FALSE(application.HasIdleHandlers());
}

TEST_F(Loop, TheFrameTimerSharesTheIdlePassAndTellsItsListenersOfFailedTicksToo) {
  TDXTimer timer(application);
  timer.OnTimer = [](TDXTimer&, std::int32_t) { throw std::runtime_error("frame failed"); };
  int ticks = 0;
  timer.AddTickListener(this, [&] { ++ticks; });
  timer.SetEnabled(true);
  timer.Loaded();
  application.Step();
  EXPECT_EQ(form.log, "show idle ");  // the application's own handler still runs
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(errors.str(), "frame failed\n");
}

}  // namespace

// What frames throw, tick after tick, and what the player is shown of it: an error box
// (here a line) for each message not shown before, so that an error a frame meets on
// every tick does not bury the window under boxes.
TEST(GuardedErrors, EachMessageIsShownOnceHoweverOftenItIsThrown) {
  const struct {
    const char* name;
    std::vector<std::string> thrown;  // one per guarded call; "" throws nothing
    std::string shown;
  } cases[] = {
      {"one error on every tick", {"lost", "lost", "lost", "lost"}, "lost\n"},
      {"the same error again after calls that went well", {"lost", "", "", "lost"}, "lost\n"},
      {"two errors by turns", {"a", "b", "a", "b", "a"}, "a\nb\n"},
      {"different errors", {"a", "b", "c"}, "a\nb\nc\n"},
      {"none", {"", ""}, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream errors;
    THeadlessHost host(errors);
    TApplication application(host);
    for (const std::string& message : c.thrown)
      application.Guard([&] {
        if (!message.empty()) throw std::runtime_error(message);
      });
    EXPECT_EQ(errors.str(), c.shown) << c.name;
  }
}
