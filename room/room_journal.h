// Bau Cua rooms: what the journal holds of a room: its joins and leaves,
// and on a round line the contributions and the missing reveals.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "fair/journal.h"
#include "room/host.h"

namespace baucua::room {

// {"contributions":[{"commitment":G,"seed":HEX},...]} in seed order, and
// "missing":[G,...] when any: the members a room round adds to its line.
nlohmann::json roundMembers(const RoomRound& round);

// Writes each event as its join or leave line, in order.
void writeEvents(fair::JournalWriter& journal, const std::vector<RoomEvent>& events);

}  // namespace baucua::room
