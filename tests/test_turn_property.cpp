// Many random presses at random times across both game scenes, with the
// turn's invariants checked after every frame.
#include <gtest/gtest.h>

#include <random>

#include "support.h"

namespace baucua::test {
namespace {

TEST(TurnProperty, RandomPressesKeepTheBowlTheLockAndTheOutcomeConsistent) {
  GameWorld g;
  g.load("20192020");
  std::mt19937 pick(20260101);
  constexpr int kPresses = 10'000;
  constexpr int kLockLimitFrames = 36 + 1;  // 0.6 s plus one frame
  uint64_t lockTakenAt = 0;
  bool lastOpen = false;  // every toggle that takes the lock flips isOpen
  int opens = 0, ignored = 0, sceneChanges = 0;

  auto check = [&] {
    TurnCtrl& c = g.ctrl();
    const engine::Vec3 plate = g.obj("disk").position;
    const engine::Vec3 bowl = g.obj("bowl").position;
    if (c.isMovingDone() && !c.isOpen()) {
      ASSERT_EQ(bowl, plate) << "closed and idle, but the bowl is off the plate";
    }
    if (c.isMovingDone() && c.isOpen()) {
      ASSERT_EQ(bowl, (engine::Vec3{plate.x + c.bowlAside.x, plate.y + c.bowlAside.y, 1})) << "open and idle, but not at rest";
    }
    if (c.isOpen() != lastOpen) lockTakenAt = g.world.frame();
    lastOpen = c.isOpen();
    if (!c.isMovingDone()) {
      ASSERT_LE(g.world.frame() - lockTakenAt, uint64_t(kLockLimitFrames)) << "lock held too long";
    }
    ASSERT_EQ(c.diceResuls, c.saveResults);
    if (g.world.sceneName() == "20192020") {
      ASSERT_NE(g.shown("betCanvas"), g.shown("rsCanvas"));
    }
  };

  for (int i = 0; i < kPresses; ++i) {
    const int wait = std::uniform_int_distribution<int>(0, 45)(pick);
    for (int f = 0; f < wait; ++f) {
      g.frames(1);
      check();
      if (HasFatalFailure()) return;
    }
    if (std::uniform_int_distribution<int>(0, 199)(pick) == 0) {
      // Now and then leave for the menu and come back to either scene.
      g.press("back");
      g.press(std::uniform_int_distribution<int>(0, 1)(pick) ? "play" : "fight");
      lastOpen = false;
      ++sceneChanges;
      continue;
    }
    TurnCtrl& c = g.ctrl();
    const bool wasOpen = c.isOpen(), free = c.isMovingDone();
    g.press("play");
    if (!free) ++ignored;
    if (free && !wasOpen) ++opens;
    check();
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(g.errors.empty());
  // The run must really have exercised both sides of the lock.
  EXPECT_GT(opens, 1000);
  EXPECT_GT(ignored, 1000);
  EXPECT_GT(sceneChanges, 10);
}

}  // namespace
}  // namespace baucua::test
