// Test support: a scripted random source, a recording log, and a world
// with the game's scenes loaded.
#pragma once

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "dice_table/turn_ctrl.h"
#include "engine/world.h"

namespace baucua::test {

// Hands out the queued values in order; when the queue runs dry it falls
// back to a fixed-seed generator, so long runs stay reproducible.
class ScriptedRandom final : public engine::RandomSource {
 public:
  std::deque<int> ints;
  std::deque<float> reals;
  int intCalls = 0;

  explicit ScriptedRandom(std::vector<int> queued = {}, unsigned fallbackSeed = 1)
      : ints(queued.begin(), queued.end()), fallback_(fallbackSeed) {}

  int range(int lo, int hi) override {
    ++intCalls;
    if (!ints.empty()) {
      const int v = ints.front();
      ints.pop_front();
      return v;
    }
    return std::uniform_int_distribution<int>(lo, hi - 1)(fallback_);
  }
  float rangeReal(float lo, float hi) override {
    if (!reals.empty()) {
      const float v = reals.front();
      reals.pop_front();
      return v;
    }
    return std::uniform_real_distribution<float>(lo, hi)(fallback_);
  }

 private:
  std::mt19937 fallback_;
};

class RecordingLog final : public engine::LogSink {
 public:
  std::vector<std::string> lines;
  void line(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// A folder of the running test's own under the temporary folder, empty at
// the start and removed with everything in it at the end.
struct TestFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("baucua_" + std::to_string(::getpid()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TestFolder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// A world holding the game's scenes, stepped at 1/60 s.
struct GameWorld {
  static constexpr double kDt = 1.0 / 60.0;

  ScriptedRandom random;
  RecordingLog log;
  std::vector<std::string> errors;
  engine::World world{random, log};

  explicit GameWorld(std::vector<int> faces = {}) : random(std::move(faces)) {
    world.setErrorSink([this](std::string_view e) { errors.emplace_back(e); });
    app::addScenes(world);
  }

  void load(const char* scene) { world.loadScene(scene); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kDt);
  }
  // Presses a control in the next frame, which then runs.
  void press(const char* control) {
    if (!world.queuePress(control)) throw std::logic_error(std::string("no control ") + control);
    world.step(kDt);
  }

  engine::Object& obj(const char* name) {
    const engine::ObjectId id = world.findByName(name);
    if (id.isNull()) throw std::logic_error(std::string("no object ") + name);
    return world.at(id);
  }
  std::string pictureOf(const char* name) { return std::string(world.pictureName(obj(name).picture)); }
  bool shown(const char* name) { return world.isShown(world.findByName(name)); }

  TurnCtrl& ctrl() {
    TurnCtrl* found = nullptr;
    world.forEachObject([&](engine::ObjectId id, const engine::Object&) {
      if (!found) found = world.behaviour<TurnCtrl>(id);
    });
    if (!found) throw std::logic_error("no turn controller in scene " + world.sceneName());
    return *found;
  }
};

}  // namespace baucua::test
