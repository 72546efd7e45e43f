// Cost of the decorations per frame: a scene's frame with its wanderers,
// ornaments, walls and the Box2D contact hook, against the same scene with
// the decorations removed and no hook, measured in the same run. Goal: the
// difference stays under 50 us a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/scenes/scenes.h"
#include "engine/box2d/box2d_contacts.h"
#include "alloc_counter.h"
#include "support.h"

namespace baucua::test {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr const char* kScenes[] = {app::kMenuScene, app::kScene2019, app::kSceneGamePlay};

void frames(benchmark::State& state, GameWorld& g) {
  for (int i = 0; i < 120; ++i) g.world.step(kDt);  // let the scene settle
  const long before = gAllocations.load();
  for (auto _ : state) g.world.step(kDt);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(kScenes[state.range(0)]);
}

void BM_DecoratedFrame(benchmark::State& state) {
  const auto contacts = engine::makeBox2dContacts();
  GameWorld g;
  g.world.setContactHook(contacts.get());
  g.load(kScenes[state.range(0)]);
  frames(state, g);
  g.world.setContactHook(nullptr);
}
BENCHMARK(BM_DecoratedFrame)->DenseRange(0, 2);

// Baseline: the same scene without its decorations and without the hook.
void BM_UndecoratedFrame(benchmark::State& state) {
  GameWorld g;
  g.load(kScenes[state.range(0)]);
  for (engine::ObjectId id : g.world.findWithTag("decoration")) g.world.destroy(id);
  g.world.step(kDt);
  frames(state, g);
}
BENCHMARK(BM_UndecoratedFrame)->DenseRange(0, 2);

}  // namespace
}  // namespace baucua::test

BENCHMARK_MAIN();
