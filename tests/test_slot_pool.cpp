// The generational slot pool behind every engine handle.
#include <gtest/gtest.h>

#include <string>

#include "engine/slot_pool.h"
#include "engine/types.h"

namespace baucua::test {
namespace {

using Pool = engine::SlotPool<engine::TweenId, std::string>;

// A handle whose generation wraps after 255 reuses of a slot.
struct SmallId {
  uint32_t index = 0;
  uint8_t generation = 0;
};

TEST(SlotPool, AFreedHandleStaysDeadWhenItsSlotIsReused) {
  Pool pool;
  const engine::TweenId a = pool.emplace("a");
  const engine::TweenId b = pool.emplace("b");
  EXPECT_FALSE(a.isNull());
  ASSERT_TRUE(pool.erase(a));
  EXPECT_FALSE(pool.isAlive(a));
  EXPECT_EQ(pool.get(a), nullptr);
  EXPECT_FALSE(pool.erase(a)) << "a second free of the same handle";

  const engine::TweenId c = pool.emplace("c");
  EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
  EXPECT_NE(c, a);
  EXPECT_FALSE(pool.isAlive(a)) << "the old handle reached the slot's new value";
  EXPECT_FALSE(pool.erase(a)) << "the old handle freed the slot's new value";
  ASSERT_NE(pool.get(c), nullptr);
  EXPECT_EQ(*pool.get(c), "c");
  EXPECT_EQ(*pool.get(b), "b");
  EXPECT_EQ(pool.size(), 2u);
}

TEST(SlotPool, TheNullHandleNeverReachesAValue) {
  Pool pool;
  EXPECT_TRUE(engine::TweenId{}.isNull());
  EXPECT_FALSE(pool.isAlive({}));
  pool.emplace("first");  // slot 0, the null handle's index
  EXPECT_FALSE(pool.isAlive({}));
  EXPECT_EQ(pool.get({}), nullptr);
  EXPECT_FALSE(pool.erase({}));
  EXPECT_EQ(pool.size(), 1u);
}

TEST(SlotPool, GenerationsWrapPastZeroAndNeverRepeatTheLastHandle) {
  engine::SlotPool<SmallId, int> pool;
  SmallId last = pool.emplace(0);
  for (int i = 1; i < 600; ++i) {  // more than two full wraps of one slot
    ASSERT_TRUE(pool.erase(last));
    const SmallId next = pool.emplace(i);
    ASSERT_EQ(next.index, 0u);
    ASSERT_NE(next.generation, 0) << "reuse " << i << " handed out the null generation";
    ASSERT_NE(next.generation, last.generation) << "reuse " << i;
    ASSERT_FALSE(pool.isAlive(last));
    last = next;
  }
  EXPECT_FALSE(pool.isAlive(SmallId{0, 0}));
}

TEST(SlotPool, AWalkSeesValuesAddedAheadAndSurvivesErasing) {
  Pool pool;
  for (const char* v : {"a", "b", "c"}) pool.emplace(v);
  std::string seen;
  pool.forEach([&](engine::TweenId id, std::string& v) {
    seen += v;
    if (v == "b") {
      pool.erase(id);
      pool.emplace("x");  // into b's slot, where the walk is now
      pool.emplace("d");  // a new slot, ahead of the walk
    }
  });
  EXPECT_EQ(seen, "abcd");
  EXPECT_EQ(pool.size(), 4u);
}

}  // namespace
}  // namespace baucua::test
