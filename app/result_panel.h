// Bau Cua app: the words on the result panel of scene "20192020": the name
// of the animal in each cell and the count of each animal in the outcome.
#pragma once

#include <array>

#include "engine/world.h"

namespace baucua::app {

// Follows the result-row cells: whenever their pictures change (at each
// open), it rewrites the title (the counts) and the name under each cell.
class ResultPanelCtrl final : public engine::Behaviour {
 public:
  // Set by the scene.
  std::array<engine::ObjectId, 3> cells{};
  std::array<engine::ObjectId, 3> names{};
  engine::ObjectId title;
  std::array<engine::Picture, 6> animalPictures{};  // result pictures, animal position order

  const char* className() const override { return "ResultPanelCtrl"; }
  void update(float dt) override;

  // "2 Cua · 1 Cá" for crab, fish, crab; empty when a cell shows no animal.
  static std::string countsText(const std::array<int, 3>& animals);

 private:
  std::array<engine::Picture, 3> shown_{};
  bool painted_ = false;
};

}  // namespace baucua::app
