#include "app/script/room_guests.h"

#include <map>
#include <utility>

#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/scenes.h"
#include "app/script/excerpt.h"
#include "bet_board/animals.h"
#include "bet_board/player.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "dice_table/turn_ctrl.h"
#include "engine/random.h"
#include "room/guest.h"
#include "room/host.h"
#include "room/room_journal.h"

namespace baucua::app::room_guests {
namespace {

// The room of one table: the host and its simulated phones, on an object of
// the scene, so it ends with the table.
class SimRoom final : public engine::Behaviour {
 public:
  SimRoom(Game2019Ctrl& table, BetPanelCtrl& panel)
      : table_(table), panel_(panel), host_(panel.boardForRoom(), table.fairTable().commitment()) {}
  const char* className() const override { return "SimRoom"; }

  void start() override;
  void act(const ScriptEvent& e);
  nlohmann::ordered_json dump() const;

 private:
  struct Phone {
    std::unique_ptr<engine::RandomSource> os = engine::makeSystemRandom();
    std::unique_ptr<room::Guest> guest;
    room::ConnId conn = 0;
  };
  void toHost(Phone& p, const room::Message& m);
  void deliver(const std::vector<room::Outgoing>& out);
  void bowl(bool open);
  std::optional<std::string> seed();
  void journal();

  Game2019Ctrl& table_;
  BetPanelCtrl& panel_;
  room::Host host_;
  std::map<std::string, Phone> phones_;
  room::ConnId nextConn_ = 1;
  std::optional<room::RoomRound> round_;
  std::string seeded_;  // the room seed this room set last, "" after it was cleared
};

void SimRoom::start() {
  TurnCtrl::RoomHook& h = table_.room;
  h.waits = [this] {
    if (!host_.locked()) return false;
    round_ = host_.takeRound(world().time());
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

void SimRoom::journal() {
  for (const room::RoomEvent& e : host_.takeEvents()) {
    if (e.kind == room::RoomEvent::Kind::Join && table_.room.joined) table_.room.joined(e.name, e.commitment);
    if (e.kind == room::RoomEvent::Kind::Leave && table_.room.left) table_.room.left(e.commitment, e.reason);
  }
}

void SimRoom::bowl(bool open) {
  const fair::Table& t = table_.fairTable();
  if (!open) {
    // A new table chain: every guest joins it with a new chain of its own.
    if (t.commitment() != host_.table()) deliver(host_.newTable(t.commitment()));
    journal();
    // The draw after the last round of a chain is round 1 of the next one,
    // which no guest chain is for yet: a round without a room.
    if (t.round() < fair::Chain::kLength) deliver(host_.lock(t.round() + 1, world().time()));
    return;
  }
  const fair::Reveal* r = table_.fairTable().lastRevealed();
  if (r && !r->abandoned) deliver(host_.open(r->round, r->seed, r->faces));
}

void SimRoom::toHost(Phone& p, const room::Message& m) {
  std::string problem;
  const auto carried = room::decode(room::encode(m), &problem);
  if (!carried) return world().log("room: " + problem);
  deliver(host_.receive(p.conn, *carried, world().time()));
  panel_.boardChanged();
  journal();
}

void SimRoom::deliver(const std::vector<room::Outgoing>& out) {
  for (const room::Outgoing& o : out)
    for (auto& [name, p] : phones_) {
      if (p.conn != o.to) continue;
      const auto carried = room::decode(room::encode(o.message), nullptr);
      if (!carried) continue;
      for (const room::Message& reply : p.guest->receive(*carried, world().time())) toHost(p, reply);
    }
}

void SimRoom::act(const ScriptEvent& e) {
  const std::string& name = e.args[0];
  const std::string& what = e.args[1];
  Phone& p = phones_[name];
  if (!p.guest) {
    p.guest = std::make_unique<room::Guest>(name, *p.os);
    p.conn = nextConn_++;
  }
  if (what == "join") toHost(p, p.guest->join());
  else if (what == "bet") toHost(p, p.guest->stake(*bets::parseAnimal(e.args[2]), std::stoll(e.args[3])));
  else if (what == "withhold") p.guest->withholdNextReveal();
  else if (what == "leave") toHost(p, p.guest->leave());
}

const char* verdictName(room::Verdict v) {
  switch (v) {
    case room::Verdict::Passed: return "passed";
    case room::Verdict::LeftOut: return "left out";
    case room::Verdict::Alarm: return "alarm";
  }
  return "";
}

nlohmann::ordered_json SimRoom::dump() const {
  nlohmann::ordered_json guests = nlohmann::ordered_json::array();
  for (const auto& [name, p] : phones_) {
    const auto& c = p.guest->lastCheck();
    nlohmann::ordered_json check = nullptr;
    if (c) check = {{"round", c->round}, {"verdict", verdictName(c->verdict)}, {"reason", c->reason}};
    guests.push_back({{"name", name},
                      {"commitment", p.guest->commitment()},
                      {"seated", p.guest->seated()},
                      {"balance", p.guest->chips()},
                      {"check", check}});
  }
  return {{"guests", guests}};
}

template <class W>
auto* roomOf(W& w) {
  decltype(w.template behaviour<SimRoom>(engine::ObjectId{})) found = nullptr;
  w.forEachObject([&](engine::ObjectId id, const engine::Object&) {
    if (!found) found = w.template behaviour<SimRoom>(id);
  });
  return found;
}

}  // namespace

std::string check(const ScriptEvent& e) {
  if (!bets::isValidName(e.args[0])) return "NAME is a player's name, not \"" + excerpt(e.args[0]) + "\"";
  const std::string& what = e.args[1];
  const size_t words = what == "bet" ? 4 : 2;
  if (what != "join" && what != "bet" && what != "withhold" && what != "leave")
    return "a guest line is join, bet ANIMAL AMOUNT, withhold or leave, not \"" + excerpt(what) + "\"";
  if (e.args.size() != words) return "\"" + what + "\" takes " + std::to_string(words - 2) + " more words";
  if (what != "bet") return "";
  if (!bets::parseAnimal(e.args[2])) return "ANIMAL is one of Bau, Cua, Tom, Ca, Ga, Nai, not \"" + excerpt(e.args[2]) + "\"";
  for (bets::Chips c : bets::kChips)
    if (e.args[3] == std::to_string(c)) return "";
  return "AMOUNT is a chip value: 10, 20, 50 or 100, not \"" + excerpt(e.args[3]) + "\"";
}

std::string apply(engine::World& w, const ScriptEvent& e) {
  SimRoom* room = roomOf(w);
  if (!room) {
    BetPanelCtrl* panel = betPanelOf(w);
    Game2019Ctrl* table = Game2019Ctrl::instance.get();
    if (!panel || !table || !table->hasFairTable())
      return "a guest joins a table with a board (scene \"" + std::string(kScene2019) + "\"), not scene \"" +
             w.sceneName() + "\"";
    room = &w.add<SimRoom>(w.create("SimRoom"), *table, *panel);
  }
  w.guarded("guest", [&] { room->act(e); });
  return "";
}

nlohmann::ordered_json dump(const engine::World& w) {
  const SimRoom* room = roomOf(w);
  return room ? room->dump() : nlohmann::ordered_json(nullptr);
}

}  // namespace baucua::app::room_guests
