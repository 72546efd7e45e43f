// Test support: a scripted random source, a recording log, and a world
// with the game's scenes loaded.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenes/scene_registry.h"
#include "app/scenes/scenes.h"
#include "dice_table/turn_ctrl.h"
#include "engine/world.h"

namespace baucua::test {

// The top seed of a fair table whose first rounds, with no player seed,
// give these faces (3 a round). Found by trying top seeds
// SHA-256("baucua test top seed N") for N = 0, 1, ... until the chain's
// rounds 1 and 2 gave each sequence the tests play; an outcome cannot be
// chosen any other way. Throws std::logic_error for any other sequence.
inline std::array<uint8_t, 32> topSeedFor(const std::vector<int>& faces) {
  static const std::pair<const char*, const char*> kFound[] = {
      {"0 0 0", "ac922f88527965268efcacdca133a3b60615ce4a39bb7652fcf513de162c8999"},
      {"1 1 1 4 3 2", "30466bbe786960559d0bcf3324f78abebe8066e8ddecfd6d56808f0b310b86e0"},
      {"1 2 3 0 5 4", "9a231114de56b366b86c0c50d137d5b6e04906e3451dc6c233689a3518da0a68"},
      {"1 3 1 0 0 0", "6c53ce49b89d91bb48159846f1f6fd0aeb543fe108456ed8908e33d02ef13e84"},
      {"2 5 0", "0746acfc807ff7cbbd4ee71c0f5de977d9289aa62eb6bc3908e4632be3fe1d4c"},
      {"3 3 3", "369b78acbdd30b8d89df9057bd4780c58bfbd62c8d8024f46b5df5c431165880"},
      {"4 4 4", "e1c15c0859f69d714deab37f8c9f1179b1b8905c3e835c53794cb42ecb7708a9"},
      {"5 0 5", "0c76685cfd4573f30bcbcbb4c68e740e5132c6b3435d27610fbf6c22e78b63d4"},
  };
  std::string key;
  for (int f : faces) key += (key.empty() ? "" : " ") + std::to_string(f);
  for (const auto& [seq, hex] : kFound) {
    if (key != seq) continue;
    std::array<uint8_t, 32> top{};
    for (size_t i = 0; i < top.size(); ++i) top[i] = uint8_t(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return top;
  }
  throw std::logic_error("no top seed known to give faces " + key + "; search one as topSeedFor says");
}

// A random source for tests. fill() hands out the queued top seeds in
// order, so a table's outcomes are those its test asked for (topSeedFor);
// range() the queued ints. When a queue runs dry it falls back to a
// fixed-seed generator, so long runs stay reproducible.
class ScriptedRandom final : public engine::RandomSource {
 public:
  std::deque<int> ints;
  std::deque<float> reals;
  std::deque<std::array<uint8_t, 32>> tops;
  int intCalls = 0;

  // faces: the outcomes of the first table's first rounds (topSeedFor).
  explicit ScriptedRandom(std::vector<int> faces = {}, unsigned fallbackSeed = 1) : fallback_(fallbackSeed) {
    if (!faces.empty()) tops.push_back(topSeedFor(faces));
  }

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
  void fill(std::span<uint8_t> out) override {
    if (!tops.empty() && out.size() == tops.front().size()) {
      std::copy(tops.front().begin(), tops.front().end(), out.begin());
      tops.pop_front();
      return;
    }
    for (uint8_t& b : out) b = uint8_t(std::uniform_int_distribution<int>(0, 255)(fallback_));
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

// The names of the game tables of the scene list, in its order.
inline std::vector<const char*> tableScenes() {
  std::vector<const char*> names;
  for (const app::SceneEntry& s : app::sceneList())
    if (s.table) names.push_back(s.name);
  return names;
}

// A world holding the game's scenes, stepped at 1/60 s.
struct GameWorld {
  static constexpr double kDt = 1.0 / 60.0;

  ScriptedRandom random;
  RecordingLog log;
  std::vector<std::string> errors;
  engine::World world{random, log};

  // rounds: where the tables tell their chains, opens and ends; what it
  // writes to must outlive the world, which ends its table when it goes.
  explicit GameWorld(std::vector<int> faces = {}, app::RoundEvents rounds = {}, const app::SceneOptions& options = {},
                     std::shared_ptr<bets::KeptTable> table = nullptr)
      : random(std::move(faces)) {
    world.setErrorSink([this](std::string_view e) { errors.emplace_back(e); });
    app::addScenes(world, std::move(table), std::move(rounds), options);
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
