// Idle frames make no heap allocation: this program counts every operator
// new, so it holds only these tests.
#include <gtest/gtest.h>

#include "bench/alloc_counter.h"
#include "engine/box2d/box2d_contacts.h"
#include "support.h"

namespace baucua::test {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kWarmUpFrames = 5;
constexpr int kIdleFrames = 30 * 60;  // long enough for the decorations' timed re-aims and contacts

// A world put together as the headless runner does, contacts included.
struct RunnerWorld {
  ScriptedRandom random;
  RecordingLog log;
  std::unique_ptr<engine::ContactHook> contacts = engine::makeBox2dContacts();
  engine::World world{random, log};
  std::vector<std::string> errors;
  RunnerWorld() {
    world.setContactHook(contacts.get());
    world.setErrorSink([this](std::string_view e) { errors.emplace_back(e); });
    app::addScenes(world);
  }
};

TEST(IdleFrames, NoSceneAllocatesOnceWarm) {
  struct Case {
    const char* scene;
    int playPresses;  // each followed by a second, so the turn's moves have ended
  };
  const std::vector<Case> cases{
      {app::kMenuScene, 0}, {app::kScene2019, 0}, {app::kScene2019, 1}, {app::kScene2019, 2},
      {app::kSceneGamePlay, 0}, {app::kSceneGamePlay, 1}, {app::kSceneGamePlay, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " after " + std::to_string(c.playPresses) + " presses of play");
    RunnerWorld r;
    r.world.loadScene(c.scene);
    for (int p = 0; p < c.playPresses; ++p) {
      ASSERT_TRUE(r.world.queuePress("play"));
      for (int i = 0; i < 60; ++i) r.world.step(kDt);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) r.world.step(kDt);
    long firstAt = -1, total = 0;
    for (int i = 0; i < kIdleFrames; ++i) {
      const long before = gAllocations.load();
      r.world.step(kDt);
      const long made = gAllocations.load() - before;
      if (made && firstAt < 0) firstAt = i;
      total += made;
    }
    EXPECT_EQ(total, 0) << "the first allocating frame is idle frame " << firstAt;
    EXPECT_TRUE(r.errors.empty());
  }
}

}  // namespace
}  // namespace baucua::test
