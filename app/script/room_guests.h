// Bau Cua app: a room with simulated guest phones at the table of
// "20192020", for the headless runner. Each guest runs the room's guest
// side (room/guest.h) with a chain from the operating system's random
// source, as a phone does; the host side (room/host.h) seats them on the
// board, locks their reveals at each close and sets the room seed just
// before the draw. Script lines:
//   TIME guest NAME join | TIME guest NAME bet ANIMAL AMOUNT
//   TIME guest NAME withhold (its next reveal is not sent) | TIME guest NAME leave
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script/script.h"
#include "engine/world.h"

namespace baucua::app::room_guests {

// Checks a line's words: empty when good, else what is wrong.
std::string check(const ScriptEvent& e);
// Acts in the scene: empty when done, else why it cannot (no table with a
// board in the scene).
std::string apply(engine::World& w, const ScriptEvent& e);
// The dump's "room": each guest's name, commitment, balance and the verdict
// of its last check; null when the scene has no room.
nlohmann::ordered_json dump(const engine::World& w);

}  // namespace baucua::app::room_guests
