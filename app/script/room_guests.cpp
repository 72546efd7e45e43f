/*
 * Simulates guests with phones at the table, driven by script lines. check() tests a line's words,
 * apply() finds or creates the scene's SimRoom and lets it act, and dump() reports what each phone
 * knows. Inside SimRoom a guest's message goes through toHost() to the room, the room's messages
 * come back through toPhone(), and a phone's replies go to toHost() again, so one script line can
 * set off a whole exchange.
 */
#include "app/script/room_guests.h"

#include <map>
#include <utility>

#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/room_table.h"
#include "app/scenes/scenes.h"
#include "app/script/excerpt.h"
#include "bet_board/animals.h"
#include "bet_board/player.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "dice_table/turn_ctrl.h"
#include "engine/random.h"
#include "room/guest.h"

namespace baucua::app::room_guests {
namespace {

// The room of one table: the host's room and its simulated phones, on an
// object of the scene, so it ends with the table. Every message goes
// through its text form, as over a wire.
class SimRoom final : public engine::Behaviour {
 public:
  // The callback holds this, so the object has to stay at its address for as long as room_ may
  // send.
  SimRoom(Game2019Ctrl& table, BetPanelCtrl& panel, engine::World& w)
      : room_(w, table, panel, [this](const room::Outgoing& o) { toPhone(o); }) {}
  const char* className() const override { return "SimRoom"; }

  void start() override { room_.hookUp(); }
  void act(const ScriptEvent& e);
  nlohmann::ordered_json dump() const;

 private:
  // os is declared before guest because the guest is built on it; members are destroyed in reverse
  // order, so the guest goes first. conn 0 means not connected yet, as nextConn_ starts at 1.
  struct Phone {
    std::unique_ptr<engine::RandomSource> os = engine::makeSystemRandom();
    std::unique_ptr<room::Guest> guest;
    room::ConnId conn = 0;
  };
  void toHost(Phone& p, const room::Message& m);
  void toPhone(const room::Outgoing& o);

  RoomTable room_;
  std::map<std::string, Phone> phones_;
  room::ConnId nextConn_ = 1;
};

// A message that does not survive encoding and decoding is logged and dropped, and the room never
// sees it. toPhone() drops such a message without a log line.
void SimRoom::toHost(Phone& p, const room::Message& m) {
  std::string problem;
  const auto carried = room::decode(room::encode(m), &problem);
  if (!carried) return world().log("room: " + problem);
  room_.receive(p.conn, *carried);
}

void SimRoom::toPhone(const room::Outgoing& o) {
  for (auto& [name, p] : phones_) {
    if (p.conn != o.to) continue;
    const auto carried = room::decode(room::encode(o.message), nullptr);
    if (!carried) continue;
    // Each reply goes straight back to the room, which may send again before this loop is done.
    // The references stay good because map entries do not move.
    for (const room::Message& reply : p.guest->receive(*carried, world().time())) toHost(p, reply);
  }
}

void SimRoom::act(const ScriptEvent& e) {
  const std::string& name = e.args[0];
  const std::string& what = e.args[1];
  // The first line that names a guest creates the phone, whatever its verb. Phone and connection
  // number are then kept, also after "leave", so a guest who joins again is the same one.
  Phone& p = phones_[name];
  if (!p.guest) {
    p.guest = std::make_unique<room::Guest>(name, *p.os);
    p.conn = nextConn_++;
  }
  // The words are converted without a test here, because check() has already accepted them.
  // withhold sends nothing now; it only changes how the guest handles its next reveal.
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
  // The map is sorted by name, so guests appear in that order and not in the order they joined.
  // "check" is null until the phone has checked a round.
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

// A template so that one body serves both worlds: apply() needs a SimRoom it can change, dump()
// has only a const World. The decltype takes the pointer type from behaviour() itself. Null when
// no object carries a room.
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
  // Counts NAME and the verb too: "An bet Cua 50" has 4 words, "An join" has 2. The message
  // subtracts those two. args[0] and args[1] are read before the count is tested, so both must
  // exist.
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
  // The room is made by the first guest line and reused by later ones; a table no guest has come
  // to has none, and dump() gives null for it.
  if (!room) {
    BetPanelCtrl* panel = betPanelOf(w);
    Game2019Ctrl* table = Game2019Ctrl::instance.get();
    if (!panel || !table || !table->hasFairTable())
      return "a guest joins a table with a board (scene \"" + std::string(kScene2019) + "\"), not scene \"" +
             w.sceneName() + "\"";
    room = &w.add<SimRoom>(w.create("SimRoom"), *table, *panel, w);
  }
  w.guarded("guest", [&] { room->act(e); });
  return "";
}

nlohmann::ordered_json dump(const engine::World& w) {
  const SimRoom* room = roomOf(w);
  return room ? room->dump() : nlohmann::ordered_json(nullptr);
}

}  // namespace baucua::app::room_guests
