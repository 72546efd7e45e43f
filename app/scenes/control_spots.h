// Bau Cua app: the scene's controls as a screen reader meets them: where
// each shown control lies and the words that name it, in the players'
// language. A page lays a layer of invisible buttons over its canvas from
// these, each pressing its control.
#pragma once

#include <string>
#include <vector>

#include "app/texts/texts.h"
#include "engine/world.h"

namespace baucua::app {

struct ControlSpot {
  std::string control;  // the control a press presses ("play", "betCa")
  std::string words;    // what a screen reader reads ("Mở bát", "Cược vào Cá, tổng 20")
  float x = 0, y = 0;   // the centre, world units (y up)
  float width = 0, height = 0;  // world units
  int layer = 0;
  friend bool operator==(const ControlSpot&, const ControlSpot&) = default;
};

// The words of the control on object `id`: its own words when it shows
// some, else what it does.
std::string controlWords(const engine::World& world, engine::ObjectId id, const texts::Language& language);

// Every shown control of the active scene that a tap can reach (of some
// size), lowest layer first and in World order within one, so that a
// later spot lies over an earlier one as the game decides a tap.
std::vector<ControlSpot> controlSpots(const engine::World& world, const texts::Language& language);

}  // namespace baucua::app
