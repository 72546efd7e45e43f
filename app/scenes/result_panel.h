// Bau Cua app: the words on the result panel of scene "20192020": the name
// of the animal in each cell and the count of each animal in the outcome.
#pragma once

#include <array>
#include <string>

#include "app/texts/texts.h"
#include "engine/world.h"

namespace baucua::app {

// The turn controller tells it the animals of the result row each time it
// repaints the row (at each open); it rewrites the title (the counts) and
// the name under each cell. Until then the title asks for an open.
class ResultPanelCtrl final : public engine::Behaviour {
 public:
  // Set by the scene.
  std::array<engine::ObjectId, 3> names{};
  engine::ObjectId title;
  const texts::Language* language = &texts::kVietnamese;  // never null

  const char* className() const override { return "ResultPanelCtrl"; }
  void start() override;

  // Animal positions 0..5 of the three cells; -1 for a cell with no animal.
  void show(const std::array<int, 3>& animals);

  // "2 Cua · 1 Cá" for crab, fish, crab; empty when a cell shows no animal.
  static std::string countsText(const std::array<int, 3>& animals,
                                const texts::Language& language = texts::kVietnamese);
};

}  // namespace baucua::app
