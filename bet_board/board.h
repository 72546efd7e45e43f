// The bet board of one table: players, their balances and the stakes on the
// six animals. Pure logic: the caller decides when the board locks (the bowl
// closes), when it settles (the bowl opens) and when the table is saved.
//
// Invariant: between two settlements, the sum of all balances plus all
// chips on the table changes only by a top-up or a player joining/leaving.
// While locked (the bowl closed) no stake is placed, taken back or lost.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bet_board/player.h"
#include "bet_board/settlement.h"

namespace baucua::bets {

// A round as the journal names it: the commitment of its table (64 hex
// digits) and its number there. Empty (table "") for none.
struct RoundId {
  std::string table;
  int round = 0;
  bool empty() const { return table.empty(); }
  friend bool operator==(const RoundId&, const RoundId&) = default;
};

// What an operation did. Anything but Done left the board unchanged.
enum class Change {
  Done,
  Locked,         // the bowl is closed over the stakes: none can move
  ShortBalance,   // the stake is larger than the player's balance
  OverLimit,      // a win of the stakes could take the balance past kMaxChips
  NotAChip,       // the amount is not one of kChips
  NoSuchAnimal,   // not 0..5
  NoSuchPlayer,   // not 0..playerCount()-1
  NothingToDo,    // no stake to undo, clear or place again
  TableFull,      // kMaxPlayers are seated
  LastPlayer,     // the table keeps at least one player
  BadName,        // see isValidName, or another player has it (trimmed)
  NotEmpty,       // a top-up needs a balance of 0
};

// The most chips the player can hold after the open, over every outcome of
// the three dice: the balance plus what the stakes on the table pay back;
// nullopt when some outcome passes kMaxChips. A stake that would make it
// nullopt is refused, so no settlement leaves a balance the loader refuses.
std::optional<Chips> mostChipsAfterWin(const Player& p);

class Board {
 public:
  // One player, named seatName(1), kStartBalance chips, open for stakes.
  // seatName also names each player addPlayer seats.
  explicit Board(SeatName seatName);

  // A table read back from storage: 1..kMaxPlayers players with valid,
  // distinct names, balances 0..kMaxBalance, topUps >= 0, stakes of chip
  // values on animals 0..5 that no win can take past kMaxChips (see
  // mostChipsAfterWin), current in range. Throws std::invalid_argument
  // naming the first value that breaks these rules.
  // `settled`: see settledRound().
  static Board restore(std::vector<Player> players, int current, SeatName seatName, RoundId settled = {});

  const std::vector<Player>& players() const { return players_; }
  int playerCount() const { return int(players_.size()); }
  int current() const { return current_; }  // the player betting now
  Chips chip() const { return chip_; }      // the selected chip value
  bool locked() const { return locked_; }
  // The latest settlement since this board was made, if any.
  const std::optional<Settlement>& lastSettlement() const { return last_; }
  // All balances plus all chips on the table.
  Chips chipsInPlay() const;
  bool hasStakes() const;
  // Every player's stakes on the table, players in seat order (those
  // without stakes too), each player's stakes in the order placed.
  std::vector<PlayerStakes> stakesOnTable() const;
  // The latest round whose settlement the balances include (settle's
  // `round`); empty before any.
  const RoundId& settledRound() const { return settled_; }

  // ---- Players. None of these touches a stake under a closed bowl.
  Change addPlayer();  // seatName(n) for the lowest n no player has, and a free seat colour
  // Their stakes leave with them; refused while locked if they have any.
  Change removePlayer(int player);
  // Keeps the name without spaces at either end; refused when that is not
  // a valid name or another player's name, trimmed, is the same.
  Change rename(int player, const std::string& name);
  Change choose(int player);  // makes it the current player
  Change topUp(int player);   // balance 0 -> kStartBalance, counted

  // ---- Stakes (refused while locked)
  Change selectChip(Chips amount);
  Change stake(int player, int animal, Chips amount);
  Change stakeSelected(int animal);  // the current player, the selected chip
  Change undo(int player);           // the player's latest stake back
  Change clear(int player);          // all of the player's stakes back
  // Every player without stakes on the table places last round's stakes
  // again, in order, each one only if the balance still covers it and no
  // win could take the balance past kMaxChips.
  Change rebet();

  // ---- The bowl
  void lock();  // the bowl closed over the stakes
  // The bowl opened on `round`: pays every stake against the faces, keeps
  // the stakes as last round's (unless there were none at all), clears the
  // table and unlocks it. Throws
  // std::invalid_argument before any change when a face is outside 0..5.
  const Settlement& settle(const Faces& faces, RoundId round = {});
  // Hands every stake on the table back to its player (a round that was
  // never settled) and unlocks the table; last round's stakes stay, for a
  // rebet. Returns the chips returned.
  Chips returnStakes();

 private:
  Change checkPlayer(int player) const;
  Change checkOpen(int player) const;
  bool nameTaken(std::string_view name, int except) const;
  std::string seatName(int n) const;

  std::vector<Player> players_;
  int current_ = 0;
  Chips chip_ = kChips[0];
  bool locked_ = false;
  std::optional<Settlement> last_;
  SeatName seatName_;
  RoundId settled_;
};

}  // namespace baucua::bets
