// Bau Cua app: the script lines that act on the bet board of "20192020",
// for any player, as if they did it on the panel:
//   TIME players N | TIME bet PLAYER ANIMAL AMOUNT | TIME undo PLAYER
//   TIME clear PLAYER | TIME rebet | TIME topup PLAYER
// PLAYER is a seat 1..6, ANIMAL Bau|Cua|Tom|Ca|Ga|Nai, AMOUNT a chip value.
// A change the board refuses (a stake above the balance, a closed bowl, a
// seat nobody sits in) is play, not an error.
#pragma once

#include <string>

#include "app/script/script.h"
#include "engine/world.h"

namespace baucua::app::board_command {

// Checks a line's words: empty when good, else what is wrong.
std::string checkPlayers(const ScriptEvent& e);
std::string checkBet(const ScriptEvent& e);
std::string checkSeat(const ScriptEvent& e);  // undo, clear, topup

// Acts on the scene's board: empty when done, else why it cannot (no
// board in the scene).
std::string apply(engine::World& w, const ScriptEvent& e);

}  // namespace baucua::app::board_command
