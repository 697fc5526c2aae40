// The main window's life and its frame: start-up, the timer, activation,
// lost surfaces, errors inside a frame, resizing, shutdown.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

class Frames : public GameTest {
 protected:
  // Notes the LagCount of every frame in `lag`.
  void WatchLagCount() {
    // The old handler is copied into the capture before OnTimer is replaced. Calling the copy runs
    // the real frame, while a reference to OnTimer would call this wrapper again.
    form.DXTimer.OnTimer = [this, frame = form.DXTimer.OnTimer](TDXTimer& sender,
                                                                std::int32_t lag_count) {
      lag = lag_count;
      frame(sender, lag_count);
    };
  }
  std::int32_t lag = 0;
};

// Both players exist before any frame runs. Ticks counts frames that ran and were presented.
TEST_F(Frames, BothPlayersExistBeforeTheFirstFrameAndEveryFrameAdvancesTicks) {
  EXPECT_EQ(Engine().Count(), 2u);
  EXPECT_EQ(form.Game.Ticks(), 0);
  GameTest::Frames(3);
  EXPECT_EQ(form.Game.Ticks(), 3);
  EXPECT_EQ(host.Presents(), 3);
  // Engine()[0] starts at X = 100, so this point lies inside the player's picture.
  EXPECT_EQ(host.Shown().Pixel(100 + 20, 440 + 22), RGB(0, 128, 0));  // what the frame drew
}

// With the surface lost, five frames leave Ticks at 0 and the held Right key moves nothing. The
// first frame after recovery moves the player by 2.
TEST_F(Frames, AFrameWhoseSurfaceIsLostStopsAtOnce) {
  host.SurfaceLost = true;
  Press("Right");
  GameTest::Frames(5);
  EXPECT_EQ(form.Game.Ticks(), 0);
  EXPECT_EQ(Engine()[0]->X, 100);
  EXPECT_FALSE(form.DXDraw.LastReady());
  host.SurfaceLost = false;
  Frame();
  EXPECT_EQ(form.Game.Ticks(), 1);
  EXPECT_EQ(Engine()[0]->X, 102);
}

// A 500 ms gap is reported as LagCount 500, yet the player moves only one 2-pixel step, so
// movement is per frame, not scaled by lag.
TEST_F(Frames, ALongGapStillMovesOneStep) {
  WatchLagCount();
  Press("Right");
  host.Clock += 500;
  Frame();
  EXPECT_EQ(lag, 500);
  EXPECT_EQ(Engine()[0]->X, 102);
  Frame();  // no time passed: LagCount is at least 1
  EXPECT_EQ(lag, 1);
}

TEST_F(Frames, NothingRunsWhileTheApplicationIsInactiveAndTheTimeGapIsForgotten) {
  WatchLagCount();
  Press("Right");
  Frame();
  host.Post({THostEvent::EKind::FocusLost});
  host.Clock += 5000;
  GameTest::Frames(10);
  EXPECT_EQ(form.Game.Ticks(), 1);
  EXPECT_EQ(Engine()[0]->X, 102);
  host.Post({THostEvent::EKind::FocusGained});
  // Processes FocusGained before the frame runs. The lag of 16 rather than 5016 shows the inactive
  // gap was dropped.
  application.ProcessMessages();
  host.Clock += 16;
  Frame();
  EXPECT_EQ(form.Game.Ticks(), 2);
  EXPECT_EQ(lag, 16);
  EXPECT_EQ(Engine()[0]->X, 104);
}

TEST_F(Frames, InitialisingTheDrawingAreaAgainDoesNotRestartTheTimer) {
  host.Clock = 1000;
  WatchLagCount();
  // The lag of 1000 shows the timer still measures from before the clock moved to 1000; a restart
  // would have reported the floor of 1.
  form.DXDrawInitialize();  // the timer is already on: a restart would reset its clock
  EXPECT_TRUE(form.DXTimer.Running());
  Frame();
  EXPECT_EQ(lag, 1000);
}

TEST_F(Frames, NoFrameRunsAfterTheDrawingAreaIsFinalised) {
  Frame();
  // Destroy stops the timer and removes the idle handlers, so later frames leave Ticks at 1.
  form.Destroy();
  EXPECT_FALSE(form.DXTimer.Running());
  EXPECT_FALSE(application.HasIdleHandlers());
  GameTest::Frames(3);
  EXPECT_EQ(form.Game.Ticks(), 1);
}

TEST_F(Frames, AnErrorEndsItsFrameIsShownAndTheNextFrameRunsNormally) {
  struct TFaulty : TSprite {
    using TSprite::TSprite;
    void Act(std::int32_t) override {
      if (fail) throw std::runtime_error("something broke");
    }
    bool fail = true;
  };
  auto* faulty = new TFaulty(&Engine());
  // The throw ends this frame before Ticks advances, and its message is written as one line.
  Frame();
  EXPECT_EQ(errors.str(), "something broke\n");
  EXPECT_EQ(form.Game.Ticks(), 0);
  faulty->fail = false;
  Frame();
  EXPECT_EQ(form.Game.Ticks(), 1);
  // Only the failed frame was counted as an error.
  EXPECT_EQ(host.Errors(), 1);
}

TEST_F(Frames, AResizedWindowGetsABackSurfaceOfItsSizeButTheSameCulling) {
  Frame();
  host.Post({THostEvent::EKind::Resized, 0, false, 800, 600});
  // The resize is handled in this frame. The back surface grows to 800 x 600 while culling stays
  // 640 x 480, so (700, 500) stays 0.
  Frame();
  EXPECT_EQ(Back().Width(), 800);
  EXPECT_EQ(Back().Height(), 600);
  EXPECT_EQ(Engine().SurfaceRect().Right, 640);
  EXPECT_EQ(Engine().SurfaceRect().Bottom, 480);
  EXPECT_EQ(Back().Pixel(100 + 20, 440 + 22), RGB(0, 128, 0));
  EXPECT_EQ(Back().Pixel(700, 500), 0u);
}

// A display that cannot show pictures at all.
class TBrokenHost : public THeadlessHost {
 public:
  using THeadlessHost::THeadlessHost;
  void CreateDrawing() override { throw std::runtime_error("no display memory"); }
};

TEST(FailedStart, OneErrorBoxAndTheGameStandsStill) {
  std::ostringstream errors;
  TSession session(std::make_unique<TBrokenHost>(errors));
  auto& host = static_cast<TBrokenHost&>(session.Host());
  TForm1& form = session.Form();
  // Guard turns the throw from CreateDrawing into the one error line. The ten Steps never try
  // again, present nothing and leave the player at 100.
  session.Application().Guard([&] { form.Show(); });  // tried once per run only
  for (int i = 0; i < 10; ++i) session.Step();
  EXPECT_EQ(errors.str(), "no display memory\n");
  EXPECT_EQ(form.Game.Ticks(), 0);
  EXPECT_EQ(form.Game.SpriteEngine[0]->X, 100);
  EXPECT_EQ(host.Presents(), 0);
}

}  // namespace
