// Bau Cua app: one-line JSON pictures of the world's state, for the runner.
#pragma once

#include <string>

#include "engine/world.h"

namespace baucua::app {

// {"scene", "time", "soundPaused", "bgsoundCount", "controller", "board", "objects", "audio"}
// "board": {"players": [{"name", "balance", "stakes": {ANIMAL: AMOUNT}, "topUps"}],
//           "current": SEAT (1-based), "locked", "lastPayouts": {NAME: DELTA} or null}
std::string dumpWorld(const engine::World& world);

// The handle as one number, stable for the object's life.
inline uint64_t handleNumber(engine::ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }

}  // namespace baucua::app
