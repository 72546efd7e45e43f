/*
 * Builds one JSON object that describes the world at this moment, without changing it. dumpWorld()
 * walks the objects and the audio players itself and asks a helper for each of the dice
 * controller, the board, the fair table and the watch view. A helper that finds nothing gives
 * null, so those keys stay in place from scene to scene; only "room" and "watch" are left out when
 * there is nothing to show. Coordinates and times go through tidy() so that equal states give
 * equal text.
 */
#include "app/script/dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/scenes/bet_panel_layout.h"
#include "app/script/room_guests.h"
#include "app/scenes/watch_view.h"
#include "bet_board/round_json.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "dice_table/turn_ctrl.h"
#include "fair/encoding.h"
#include "menu/menu_ctrl.h"

namespace baucua::app {
namespace {

using json = nlohmann::ordered_json;

// Rounds away float noise so dumps read as the numbers they mean.
double tidy(double v) {
  // Keeps six decimals: 0.1 + 0.2 comes out as 0.3 and not 0.30000000000000004. A tiny negative
  // such as -0.0000001 rounds to -0.0, which the next line turns into plain 0.0.
  const double r = std::round(v * 1e6) / 1e6;
  return r == 0 ? 0.0 : r;
}

json vec(engine::Vec3 v) { return json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

// Describes the first TurnCtrl found in the walk, or gives null. The cast also matches classes
// derived from TurnCtrl, and "kind" tells which one it is.
json controllerOf(const engine::World& w) {
  json out = nullptr;
  // The walk goes on after a match, so out.is_null() is what keeps a later controller from
  // replacing the first.
  w.forEachObject([&](engine::ObjectId, const engine::Object& o) {
    for (const auto& b : o.behaviours)
      if (const auto* c = dynamic_cast<const TurnCtrl*>(b.get()); c && out.is_null())
        out = {{"kind", c->className()},
               {"diceResuls", c->diceResuls},
               {"saveResults", c->saveResults},
               {"isOpen", c->isOpen()},
               {"isMovingDone", c->isMovingDone()}};
  });
  return out;
}

// The bet board of the scene: players with their stakes per animal, and
// the gains of the latest open; null in a scene without one.
json boardOf(const engine::World& w) {
  const BetPanelCtrl* p = app::betPanelOf(w);
  if (!p) return nullptr;
  const bets::Board& b = p->board();
  json players = json::array();
  for (const bets::Player& pl : b.players()) {
    json stakes = json::object();
    // A player may hold several stakes on one animal, so they are added up: 10 and 50 on the same
    // animal show as 60. Animals without a stake get no key.
    for (const bets::Stake& s : pl.stakes) {
      const std::string key(bets::animalName(s.animal));
      stakes[key] = (stakes.contains(key) ? stakes[key].get<bets::Chips>() : 0) + s.amount;
    }
    players.push_back({{"name", pl.name}, {"balance", pl.balance}, {"stakes", stakes}, {"topUps", pl.topUps}});
  }
  json payouts = nullptr;
  // Stays null until the board has settled a round.
  if (b.lastSettlement()) payouts = json(bets::payoutsJson(*b.lastSettlement()));
  // current() counts seats from 0 and the dump counts from 1, like the seats in a script.
  return {{"players", players}, {"current", b.current() + 1}, {"locked", b.locked()}, {"lastPayouts", payouts}};
}

// The watch view's table and verdicts, by round number (scenes without one
// have no "watch" field).
json watchOf(const WatchView& v) {
  // "table" is there from the start as null, so the early return below still gives both keys.
  json out = {{"last", v.lastText}, {"table", nullptr}};
  const fair::WatchedTable* t = v.watch.current();
  if (!t) return out;
  json rounds = json::array();
  for (const fair::RoundRow& r : t->rounds()) {
    const char* state = r.state == fair::RoundState::verified ? "verified"
                        : r.state == fair::RoundState::alarm  ? "alarm"
                                                              : "notScanned";
    json row = {{"first", r.first}, {"last", r.last}, {"state", state}};
    // r.scan is used as an index for alarm rows only; for the other states no scan is looked up.
    if (r.state == fair::RoundState::alarm) row["why"] = alarmWords(t->scans()[size_t(r.scan)]);
    rounds.push_back(row);
  }
  out["table"] = {{"code", t->code()},
                  {"commitment", t->recorded().commitment},
                  {"verified", t->verifiedRounds()},
                  {"alarms", t->alarmScans()},
                  {"animalCounts", t->animalCounts()},
                  {"rounds", rounds}};
  return out;
}

// The table's fair state: what anyone at the table may know. The seed of
// a round appears only once the open has revealed it.
json fairnessOf(const engine::World& w) {
  json out = nullptr;
  // hasFairTable() is asked before fairTable() is touched, and as in controllerOf() the first
  // match wins.
  w.forEachObject([&](engine::ObjectId, const engine::Object& o) {
    for (const auto& b : o.behaviours)
      if (const auto* c = dynamic_cast<const TurnCtrl*>(b.get()); c && c->hasFairTable() && out.is_null()) {
        const fair::Table& t = c->fairTable();
        // Null before the first reveal; the dump then shows revealedRound 0 and a null
        // revealedSeed. The current round's number and commitment are given either way, its seed
        // is not.
        const fair::Reveal* r = t.lastRevealed();
        out = {{"commitment", t.commitment()},
               {"round", t.round()},
               {"revealedRound", r ? r->round : 0},
               {"revealedSeed", r ? json(fair::toHex(r->seed)) : json(nullptr)},
               {"playerSeed", t.playerSeed()}};
      }
  });
  return out;
}

}  // namespace

// Objects and audio players are listed in the order the engine walks them. An audio entry's
// "object" is the same handle number as the "id" of its owner, so the two lists can be matched.
std::string dumpWorld(const engine::World& w) {
  json objects = json::array();
  w.forEachObject([&](engine::ObjectId id, const engine::Object& o) {
    json behaviours = json::array();
    for (const auto& b : o.behaviours) behaviours.push_back(b->className());
    json picture = nullptr;
    // Null both for an object without an image and for an image with no picture set.
    if (o.hasImage && !o.picture.isEmpty()) picture = std::string(w.pictureName(o.picture));
    json text = nullptr;  // what the object's label says; null: it says nothing
    if (!o.label.text.empty()) text = o.label.text;
    objects.push_back({{"id", handleNumber(id)},
                       {"name", o.name},
                       {"tag", o.tag},
                       {"behaviours", behaviours},
                       {"position", vec(o.position)},
                       {"scale", vec(o.scale)},
                       {"rotationZ", tidy(o.rotationZ)},
                       {"picture", picture},
                       {"text", text},
                       {"shown", w.isShown(id)}});
  });

  json audio = json::array();
  const engine::Audio& a = w.audio();
  a.forEach([&](engine::AudioId, const engine::Audio::Player& p) {
    audio.push_back({{"object", handleNumber(p.owner)},
                     {"clip", std::string(a.clipName(p.clip))},
                     {"playing", a.isAdvancing(p)},
                     {"ignorePause", p.ignorePause},
                     {"position", tidy(p.position)}});
  });

  // ordered_json writes keys in the order they are put in, so moving a line here changes the
  // dump's text even when the state is the same.
  json out = {{"scene", w.sceneName()},
              {"time", tidy(w.time())},
              {"soundPaused", w.soundPaused()},
              {"bgsoundCount", w.findWithTag(SoundCtrl::kTag).size()},
              {"controller", controllerOf(w)},
              {"board", boardOf(w)},
              {"fairness", fairnessOf(w)},
              {"objects", objects},
              {"audio", audio}};
  // Only at a table with a room, so a dump without one reads as before.
  if (json room = room_guests::dump(w); !room.is_null()) out["room"] = std::move(room);
  // Added last and only when the scene has a watch view, so other dumps have no such key.
  if (const WatchView* v = watchViewOf(w)) out["watch"] = watchOf(*v);
  // Without an indent argument the output has no line breaks, and those inside strings are
  // escaped, so a dump is exactly one line.
  return out.dump();
}

}  // namespace baucua::app
