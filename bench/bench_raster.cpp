// Cost of rasterising: a background at the reference size whole on one
// thread (the baseline) against cut into strips on several; and every
// shipped picture at a phone's size in this process (the baseline) against
// in worker processes, as pictures from outside are.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/raster_sandbox.h"
#include "engine/sdl/raster_worker.h"
#include "engine/sdl/svg_raster.h"

namespace baucua::test {
namespace {

using engine::sdl::RasterJob;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::vector<std::string>& shipped() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(BAUCUA_ASSET_DIR))
      if (e.path().extension() == ".svg") v.push_back(slurp(e.path().string()));
    return v;
  }();
  return all;
}

std::vector<RasterJob> jobs(const std::vector<std::string>& svgs, int w, int h) {
  std::vector<RasterJob> v(svgs.size());
  for (size_t i = 0; i < svgs.size(); ++i) {
    v[i].svg = svgs[i];
    v[i].width = w;
    v[i].height = h;
  }
  return v;
}

void release(std::vector<RasterJob>& v) {
  for (RasterJob& j : v) SDL_FreeSurface(j.result);
}

unsigned helpers() { return std::max(1u, std::thread::hardware_concurrency()) - 1; }

void background(benchmark::State& state, unsigned threads) {
  const std::vector<std::string> svg{slurp(std::string(BAUCUA_ASSET_DIR) + "/bg_menu.svg")};
  for (auto _ : state) {
    auto v = jobs(svg, 1080, 1920);
    engine::sdl::rasteriseAll(v, threads);
    release(v);
  }
}

void BM_BackgroundWhole(benchmark::State& state) { background(state, 0); }
BENCHMARK(BM_BackgroundWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackgroundInStrips(benchmark::State& state) { background(state, helpers()); }
BENCHMARK(BM_BackgroundInStrips)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AllPicturesInProcess(benchmark::State& state) {
  for (auto _ : state) {
    auto v = jobs(shipped(), 270, 480);
    engine::sdl::rasteriseAll(v, helpers());
    release(v);
  }
}
BENCHMARK(BM_AllPicturesInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The workers stay up between iterations, as in the game.
void BM_AllPicturesInWorkers(benchmark::State& state) {
  engine::sdl::RasterSandbox sandbox({BAUCUA_BINARY, engine::sdl::kRasterWorkerFlag});
  for (auto _ : state) {
    auto v = jobs(shipped(), 270, 480);
    sandbox.rasteriseAll(v, 4, nullptr);
    release(v);
  }
}
BENCHMARK(BM_AllPicturesInWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace baucua::test

BENCHMARK_MAIN();
