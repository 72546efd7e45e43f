// The shipped random source, through the game's own shake: faces are
// uniform at each die position and the three dice are independent.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/scenes/scenes.h"
#include "dice_table/turn_ctrl.h"
#include "engine/random.h"
#include "chi_square.h"
#include "support.h"

namespace baucua::test {
namespace {

TEST(SystemRandom, SixHundredThousandFacesAreUniformAndIndependent) {
  auto random = engine::makeSystemRandom();
  RecordingLog log;
  engine::World world(*random, log);
  app::addScenes(world);
  world.loadScene("GamePlay");
  TurnCtrl* c = nullptr;
  world.forEachObject([&](engine::ObjectId id, const engine::Object&) {
    // Keeps the first controller found; the null check skips the remaining objects.
    if (!c) c = world.behaviour<TurnCtrl>(id);
  });
  ASSERT_NE(c, nullptr);

  constexpr int kShakes = 200'000;  // 3 faces each
  std::array<std::array<long, 6>, 3> perDie{};
  std::array<long, 216> triples{};
  for (int s = 0; s < kShakes; ++s) {
    // Keeps the log from growing over 200,000 shakes.
    log.lines.clear();
    c->randomShake();
    const auto& d = c->diceResuls;
    for (int i = 0; i < 3; ++i) ++perDie[size_t(i)][size_t(d[size_t(i)])];
    // Reads the faces as a base-6 number, one cell per ordered triple: 2, 0, 5 gives 72 + 0 + 5 =
    // 77.
    ++triples[size_t(d[0] * 36 + d[1] * 6 + d[2])];
  }
  // Four tail values are held against this floor, so a fair source fails about 4 times in a
  // million runs.
  constexpr double kFloor = 1e-6;
  for (int i = 0; i < 3; ++i) {
    const double p = chiSquareTail(chiSquare(perDie[size_t(i)], kShakes / 6.0), 5);
    EXPECT_GT(p, kFloor) << "die " << i << " is not uniform";
  }
  // About 926 shakes are expected per cell. The counts sum to kShakes, which leaves 216 - 1 = 215
  // degrees of freedom.
  const double p = chiSquareTail(chiSquare(triples, kShakes / 216.0), 215);
  EXPECT_GT(p, kFloor) << "the three dice are not independent";
}

TEST(SystemRandom, RangesHoldTheirBounds) {
  auto random = engine::makeSystemRandom();
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 20'000; ++i) {
    // The upper bound is excluded: the values are -2, -1 and 0.
    const int v = random->range(-2, 1);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 1);
    sawLo |= v == -2;
    sawHi |= v == 0;
    const float r = random->rangeReal(-2.f, 3.f);
    ASSERT_GE(r, -2.f);
    ASSERT_LE(r, 3.f);
  }
  EXPECT_TRUE(sawLo && sawHi);
  EXPECT_EQ(random->rangeReal(1.5f, 1.5f), 1.5f);
  // Equal bounds leave no integer to return, so range throws, while rangeReal returns the bound.
  EXPECT_THROW(random->range(3, 3), std::invalid_argument);
}

}  // namespace
}  // namespace baucua::test
