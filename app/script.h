// Bau Cua app: scripts of timed button presses, for the headless runner and
// the window's --script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace baucua::app {

// A change to the bet board, made as if that player did it on the panel.
struct BoardAction {
  enum class Kind { Players, Bet, Undo, Clear, Rebet, TopUp };
  Kind kind = Kind::Bet;
  int player = 0;         // 0-based seat; for Players, the count 1..6
  int animal = 0;         // 0..5, Bet only
  long long amount = 0;   // a chip value, Bet only
};

struct ScriptEvent {
  double time = 0;     // seconds of virtual time from the start of the run
  std::string button;  // the control's name: "play", "sound", "back", ...; empty for a board line
  int line = 0;        // 1-based line in the script, for messages
  std::optional<BoardAction> board;
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order
  std::string error;                // empty when the text parsed
};

// One event a line; '#' starts a comment and blank lines are skipped. TIME
// is a non-negative decimal number, PLAYER a seat 1..6, ANIMAL one of
// Bau Cua Tom Ca Ga Nai and AMOUNT a chip value (10 20 50 100):
//   TIME press BUTTON
//   TIME players N             (1..6 players at the table)
//   TIME bet PLAYER ANIMAL AMOUNT
//   TIME undo PLAYER | TIME clear PLAYER | TIME topup PLAYER | TIME rebet
Script parseScript(std::string_view text);

// Reads and parses a file; a file that cannot be read is an error.
Script loadScript(const std::string& path);

}  // namespace baucua::app
