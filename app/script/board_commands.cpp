/*
 * Checks the words of a bet board line and later carries the line out on the scene's panel. The
 * check functions look only at the text and need no world; apply() converts the same words again
 * and trusts that the matching check has passed. Both sides share seatOf() and chipOf(), so they
 * agree on what a seat or a chip is.
 */
#include "app/script/board_commands.h"

#include "app/scenes/bet_panel_layout.h"
#include "app/script/excerpt.h"
#include "app/scenes/scenes.h"
#include "bet_board/animals.h"
#include "bet_panel/bet_panel_ctrl.h"

namespace baucua::app::board_command {
namespace {

// A seat 1..6 as 0..5, or -1.
int seatOf(const std::string& word) {
  return word.size() == 1 && word[0] >= '1' && word[0] <= '6' ? word[0] - '1' : -1;
}

// Compares text, not numbers, so "050" or "+50" is no chip. 0 stands for no match.
bets::Chips chipOf(const std::string& word) {
  for (bets::Chips c : bets::kChips)
    if (word == std::to_string(c)) return c;
  return 0;
}

std::string notA(const char* what, const std::string& word) {
  return std::string(what) + ", not \"" + excerpt(word) + "\"";
}

}  // namespace

// The count has the same range as a seat, so seatOf() serves for both. args[0] must exist.
std::string checkPlayers(const ScriptEvent& e) {
  return seatOf(e.args[0]) < 0 ? notA("the number of players is 1..6", e.args[0]) : "";
}

std::string checkSeat(const ScriptEvent& e) {
  return seatOf(e.args[0]) < 0 ? notA("PLAYER is a seat 1..6", e.args[0]) : "";
}

std::string checkBet(const ScriptEvent& e) {
  // Seat, animal and amount are tested in the order they are written, and the first bad one is
  // named. The line must already have three arguments.
  if (const std::string bad = checkSeat(e); !bad.empty()) return bad;
  if (!bets::parseAnimal(e.args[1])) return notA("ANIMAL is one of Bau, Cua, Tom, Ca, Ga, Nai", e.args[1]);
  if (!chipOf(e.args[2])) return notA("AMOUNT is a chip value: 10, 20, 50 or 100", e.args[2]);
  return "";
}

std::string apply(engine::World& w, const ScriptEvent& e) {
  BetPanelCtrl* p = betPanelOf(w);
  if (!p) {
    return "no bet board in scene \"" + w.sceneName() + "\" at " + scriptSeconds(e.time) + " s; the board is in scene \"" +
           kScene2019 + "\"";
  }
  // rebet comes without arguments, so args[0] may be read only when there is one.
  const int seat = e.args.empty() ? -1 : seatOf(e.args[0]);
  w.guarded(e.verb.c_str(), [&] {
    // seatOf() is one below the written number: "players 4" gives 3, and 4 is passed on.
    if (e.verb == "players") p->setPlayerCount(seat + 1);
    else if (e.verb == "bet") p->stakeFor(seat, *bets::parseAnimal(e.args[1]), chipOf(e.args[2]));
    else if (e.verb == "undo") p->undoFor(seat);
    else if (e.verb == "clear") p->clearFor(seat);
    else if (e.verb == "topup") p->topUpFor(seat);
    else if (e.verb == "rebet") p->rebet();
  });
  return "";
}

}  // namespace baucua::app::board_command
