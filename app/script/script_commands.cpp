#include "app/script/script_commands.h"

#include <algorithm>

#include "app/script/board_commands.h"
#include "app/script/room_guests.h"
#include "app/scenes/controls.h"
#include "app/script/excerpt.h"
#include "app/scenes/scenes.h"
#include "app/scenes/watch_view.h"
#include "dice_table/turn_ctrl.h"
#include "fair/round.h"

namespace baucua::app {
namespace {

std::string press(engine::World& w, const ScriptEvent& e) {
  if (w.queuePress(e.button())) return {};
  return "no button \"" + excerpt(e.button()) + "\" in scene \"" + w.sceneName() + "\" at " + scriptSeconds(e.time) +
         " s; its buttons are " + control::namesInScene(w);
}

namespace board = board_command;

std::string checkSeed(const ScriptEvent& e) { return fair::playerSeedProblem(e.rest); }

// The player seed of the table in the scene, used from its next draw on.
// Under a closed bowl the line is play that changes nothing, as a tap on
// the check view's field is then.
std::string seed(engine::World& w, const ScriptEvent& e) {
  TurnCtrl* table = nullptr;
  w.forEachObject([&](engine::ObjectId id, const engine::Object&) {
    if (!table) table = w.behaviour<TurnCtrl>(id);
  });
  if (!table)
    return "a player seed needs a game table (scene " + quotedTableNames() + "), not scene \"" + w.sceneName() + "\"";
  const std::string why = table->setPlayerSeed(e.rest);
  return why == TurnCtrl::kSeedNeedsOpenBowl ? std::string() : why;
}

// A code the watch view's camera read (or the player pasted): TEXT is fed
// as it is, so a script can feed a malformed one too.
std::string scan(engine::World& w, const ScriptEvent& e) {
  WatchView* v = watchViewOf(w);
  if (!v) return std::string("a scanned code needs the watch view (scene \"") + kWatchScene + "\"), not scene \"" +
                 w.sceneName() + "\"";
  v->take({ScanEvent::Kind::Text, e.rest});
  return {};
}

const ScriptCommand kCommands[] = {
    {"press", "TIME press BUTTON", 1, 1, false, nullptr, press},
    // TEXT: the rest of the line, up to 64 bytes of UTF-8, maybe empty.
    {"seed", "TIME seed TEXT", 0, -1, true, checkSeed, seed},
    {"scan", "TIME scan TEXT", 0, -1, true, nullptr, scan},
    {"players", "TIME players N", 1, 1, false, board::checkPlayers, board::apply},
    {"bet", "TIME bet PLAYER ANIMAL AMOUNT", 3, 3, false, board::checkBet, board::apply},
    {"undo", "TIME undo PLAYER", 1, 1, false, board::checkSeat, board::apply},
    {"clear", "TIME clear PLAYER", 1, 1, false, board::checkSeat, board::apply},
    {"rebet", "TIME rebet", 0, 0, false, nullptr, board::apply},
    {"topup", "TIME topup PLAYER", 1, 1, false, board::checkSeat, board::apply},
    // A simulated guest phone in a room at the board's table.
    {"guest", "TIME guest NAME join|bet ANIMAL AMOUNT|withhold|leave", 2, 4, false, room_guests::check,
     room_guests::apply},
};

}  // namespace

std::span<const ScriptCommand> scriptCommands() { return kCommands; }

const ScriptCommand* findScriptCommand(std::string_view verb) {
  for (const ScriptCommand& c : kCommands)
    if (verb == c.verb) return &c;
  return nullptr;
}

std::string scriptForms() {
  std::string forms;
  for (const ScriptCommand& c : kCommands) forms += std::string(forms.empty() ? "\"" : ", \"") + c.form + "\"";
  return forms;
}

}  // namespace baucua::app
