// The sprite engine's contract: joining, acting, killing, sweeping, drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprite.h"

namespace {

// A sprite that notes its Acts in a shared log and can run a few lines of its own.
class TLogSprite : public TSprite {
 public:
  TLogSprite(TSpriteEngine* parent, std::string name, std::vector<std::string>& log)
      : TSprite(parent), name_(std::move(name)), log_(log) {}
  void Act(std::int32_t) override {
    log_.push_back(name_);
    if (on_act) on_act();
  }
  std::function<void()> on_act;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

std::vector<TSprite*> DrawOrder(const TSpriteEngine& engine) { return engine.DrawList(); }

TEST(SpriteEngine, EqualZNewestFirstInDrawListAndSettingZReinserts) {
  TSpriteEngine engine;
  std::vector<std::string> log;
  auto* first = new TLogSprite(&engine, "first", log);
  auto* second = new TLogSprite(&engine, "second", log);
  EXPECT_EQ(DrawOrder(engine), (std::vector<TSprite*>{second, first}));

  second->SetZ(2);  // moves behind every Z = 0 sprite: drawn last, on top
  auto* third = new TLogSprite(&engine, "third", log);
  EXPECT_EQ(DrawOrder(engine), (std::vector<TSprite*>{third, first, second}));
  second->SetZ(2);  // the same value changes nothing
  EXPECT_EQ(DrawOrder(engine), (std::vector<TSprite*>{third, first, second}));
  EXPECT_EQ(engine[0], first);
  EXPECT_EQ(engine[2], third);
  EXPECT_EQ(third->Serial(), 2u);
}

TEST(SpriteEngine, SpriteCreatedDuringMoveAllActsFromTheNextFrame) {
  TSpriteEngine engine;
  std::vector<std::string> log;
  auto* parent = new TLogSprite(&engine, "parent", log);
  parent->on_act = [&] {
    if (engine.Count() == 1) new TLogSprite(&engine, "shot", log);
  };
  engine.MoveAll(1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent"}));
  EXPECT_EQ(engine.Count(), 2u);
  engine.MoveAll(1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "parent", "shot"}));
}

TEST(SpriteEngine, KilledSpritesStillActUntilSweepAndAreFreedOnce) {
  TSpriteEngine engine;
  std::vector<std::string> log;
  auto* killer = new TLogSprite(&engine, "killer", log);
  auto* victim = new TLogSprite(&engine, "victim", log);
  new TLogSprite(&engine, "bystander", log);
  killer->on_act = [&] {
    victim->Kill();
    victim->Kill();
  };
  victim->on_act = [&] { EXPECT_EQ(victim->CheckContacts(), 0); };
  engine.MoveAll(1);
  EXPECT_EQ(log, (std::vector<std::string>{"killer", "victim", "bystander"}));
  EXPECT_TRUE(victim->Killed());
  engine.Sweep();  // a double free would show under AddressSanitizer
  ASSERT_EQ(engine.Count(), 2u);
  EXPECT_EQ(engine.DrawList().size(), 2u);
  killer->on_act = nullptr;
  log.clear();
  engine.MoveAll(1);
  EXPECT_EQ(log, (std::vector<std::string>{"killer", "bystander"}));
}

// Throws from its constructor at the given point, after joining the engine.
struct TFailing : TSprite {
  enum class EWhere { Body, MemberInitialiser, AfterZAndKill };
  TFailing(TSpriteEngine* parent, EWhere where)
      : TSprite(parent), Member(where == EWhere::MemberInitialiser ? Fail() : 0) {
    if (where == EWhere::AfterZAndKill) {
      SetZ(-1);
      Kill();
    }
    Fail();
  }
  static int Fail() { throw std::runtime_error("no"); }
  int Member;
};

TEST(SpriteEngine, ConstructorThatThrowsLeavesNoSpriteBehind) {
  using EWhere = TFailing::EWhere;
  for (const EWhere where : {EWhere::Body, EWhere::MemberInitialiser, EWhere::AfterZAndKill}) {
    const int at = static_cast<int>(where);
    TSpriteEngine engine;
    std::vector<std::string> log;
    auto* kept = new TLogSprite(&engine, "kept", log);
    EXPECT_THROW(new TFailing(&engine, where), std::runtime_error) << at;
    EXPECT_EQ(engine.Count(), 1u) << at;
    EXPECT_EQ(DrawOrder(engine), std::vector<TSprite*>{kept}) << at;
    // Neither list holds the freed sprite: a use or a second free would show
    // under AddressSanitizer.
    auto* next = new TLogSprite(&engine, "next", log);
    engine.MoveAll(1);
    engine.Sweep();
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "next"})) << at;
    EXPECT_EQ(DrawOrder(engine), (std::vector<TSprite*>{next, kept})) << at;
  }
}

}  // namespace
