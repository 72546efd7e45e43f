#include "app/scenes/room_table.h"

#include <utility>

#include "bet_panel/bet_panel_ctrl.h"
#include "dice_table/turn_ctrl.h"
#include "engine/world.h"
#include "room/room_journal.h"

namespace baucua::app {

RoomTable::RoomTable(engine::World& world, Game2019Ctrl& table, BetPanelCtrl& panel, Send send)
    : world_(world),
      table_(table),
      panel_(panel),
      send_(std::move(send)),
      host_(panel.boardForRoom(), table.fairTable().commitment()) {}

void RoomTable::hookUp() {
  TurnCtrl::RoomHook& h = table_.room;
  h.waits = [this] {
    if (!host_.locked()) return false;
    round_ = host_.takeRound(world_.time());
    journal();
    return host_.locked();
  };
  h.seed = [this]() -> std::optional<std::string> {
    if (round_ && round_->round == table_.fairTable().round() + 1) return seeded_ = round_->playerSeed;
    // A round without contributors does not reuse the last room seed.
    if (!seeded_.empty() && table_.fairTable().playerSeed() == seeded_) return std::exchange(seeded_, "");
    return std::nullopt;
  };
  h.members = [this](int round) -> nlohmann::json {
    if (!round_ || round_->round != round) return nullptr;
    return room::roundMembers(*round_);
  };
  auto before = table_.onBowl;
  table_.onBowl = [this, before](bool open, const std::array<int, 3>& animals) {
    if (before) before(open, animals);
    bowl(open);
  };
}

void RoomTable::journal() {
  for (const room::RoomEvent& e : host_.takeEvents()) {
    if (e.kind == room::RoomEvent::Kind::Join && table_.room.joined) table_.room.joined(e.name, e.commitment);
    if (e.kind == room::RoomEvent::Kind::Leave && table_.room.left) table_.room.left(e.commitment, e.reason);
  }
}

void RoomTable::bowl(bool open) {
  const fair::Table& t = table_.fairTable();
  if (!open) {
    // A new table chain: every guest joins it with a new chain of its own.
    if (t.commitment() != host_.table()) deliver(host_.newTable(t.commitment()));
    journal();
    // The draw after the last round of a chain is round 1 of the next one,
    // which no guest chain is for yet: a round without a room.
    if (t.round() < fair::Chain::kLength) deliver(host_.lock(t.round() + 1, world_.time()));
    return;
  }
  const fair::Reveal* r = t.lastRevealed();
  if (r && !r->abandoned) deliver(host_.open(r->round, r->seed, r->faces));
}

void RoomTable::deliver(const std::vector<room::Outgoing>& out) {
  for (const room::Outgoing& o : out) send_(o);
}

void RoomTable::receive(room::ConnId from, const room::Message& message) {
  deliver(host_.receive(from, message, world_.time()));
  panel_.boardChanged();
  journal();
}

bool RoomTable::presentGuest(const std::string& name) const {
  for (const room::RoomGuest& g : host_.guests())
    if (g.present && g.name == name) return true;
  return false;
}

}  // namespace baucua::app
