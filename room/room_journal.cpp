/*
 * Turns a room's rounds, joins and leaves into journal content: roundMembers only builds JSON for
 * its caller, while writeEvents writes straight to the journal.
 */
#include "room/room_journal.h"

#include "fair/encoding.h"

namespace baucua::room {

nlohmann::json roundMembers(const RoomRound& round) {
  nlohmann::json cs = nlohmann::json::array();
  // Nothing is sorted here, so the round must arrive in seed order.
  for (const Contribution& c : round.contributions)
    cs.push_back({{"commitment", c.commitment}, {"seed", fair::toHex(c.seed)}});
  nlohmann::json out{{"contributions", cs}};
  if (!round.missing.empty()) out["missing"] = round.missing;
  return out;
}

void writeEvents(fair::JournalWriter& journal, const std::vector<RoomEvent>& events) {
  for (const RoomEvent& e : events) {
    if (e.kind == RoomEvent::Kind::Join) journal.join(e.name, e.commitment);
    else journal.leave(e.commitment, e.reason);
  }
}

}  // namespace baucua::room
