// Cost of the turn through the headless world: a press frame, an idle frame
// of a game scene, and an empty world's frame as the baseline of the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "support.h"

namespace baucua::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

// The frame that delivers a play press, alternately opening and closing;
// the frames in between, which finish the animation, are not timed.
void BM_PressFrame(benchmark::State& state) {
  GameWorld g;
  g.load(state.range(0) ? "20192020" : "GamePlay");
  for (auto _ : state) {
    g.world.queuePress("play");
    const auto t0 = std::chrono::steady_clock::now();
    g.world.step(kDt);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    for (int i = 0; i < 36; ++i) g.world.step(kDt);
  }
}
BENCHMARK(BM_PressFrame)->Arg(0)->Arg(1)->UseManualTime();

// A whole turn: open, the slide, close, slide and jiggle, the next shake.
void BM_FullTurn(benchmark::State& state) {
  GameWorld g;
  g.load("GamePlay");
  for (auto _ : state) {
    for (int press = 0; press < 2; ++press) {
      g.world.queuePress("play");
      for (int i = 0; i < 37; ++i) g.world.step(kDt);
    }
  }
  state.counters["frames_per_turn"] = 74;
}
BENCHMARK(BM_FullTurn);

void idleFrames(benchmark::State& state, GameWorld& g) {
  for (int i = 0; i < 120; ++i) g.world.step(kDt);  // let everything settle
  const long before = gAllocations.load();
  for (auto _ : state) g.world.step(kDt);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_IdleFrame(benchmark::State& state) {
  GameWorld g;
  g.load(state.range(0) ? "20192020" : "GamePlay");
  idleFrames(state, g);
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(1);

// Baseline: a world with no scene content at all.
void BM_EmptyWorldFrame(benchmark::State& state) {
  GameWorld g;
  g.world.addScene("empty", [](engine::World&) {});
  g.load("empty");
  idleFrames(state, g);
}
BENCHMARK(BM_EmptyWorldFrame);

}  // namespace
}  // namespace baucua::test

BENCHMARK_MAIN();
