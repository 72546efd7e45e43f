/*
 * Keeps the players' balances and stakes and moves chips between them through a round. A change
 * checks its conditions first, so a refused call leaves the table as it was. A stake takes its
 * chips from the balance at once; undo, clear and returnStakes give them back, while settle pays
 * by the dice. Locking stops stake changes until settle or returnStakes lifts it.
 */
#include "bet_board/board.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace baucua::bets {
namespace {

Player seated(std::string name, std::uint32_t colour) {
  Player p;
  p.name = std::move(name);
  p.colour = colour;
  return p;
}

// Throws at the first broken rule. The last check relies on the earlier ones: stakes must name
// known animals and real chips before their winnings are worked out.
void checkStored(const Player& p, int i) {
  const std::string who = "player " + std::to_string(i + 1);
  if (!isValidName(p.name)) throw std::invalid_argument(who + " has no valid name");
  if (p.balance < 0 || p.balance > kMaxBalance)
    throw std::invalid_argument(who + " has a balance of " + std::to_string(p.balance) + ", outside 0.." +
                                std::to_string(kMaxBalance));
  if (p.colour > 0xFFFFFF) throw std::invalid_argument(who + " has a colour outside 0xRRGGBB");
  if (p.topUps < 0) throw std::invalid_argument(who + " has a negative top-up count");
  for (const auto* list : {&p.stakes, &p.lastRound})
    for (const Stake& s : *list) {
      if (!isAnimal(s.animal)) throw std::invalid_argument(who + " has a stake on an unknown animal");
      if (!isChip(s.amount)) throw std::invalid_argument(who + " has a stake of " + std::to_string(s.amount) + " chips");
    }
  if (!mostChipsAfterWin(p))
    throw std::invalid_argument(who + "'s stakes could win a balance past " + std::to_string(kMaxChips) + " chips");
}

// The player as they would be with one more stake of amount on the table.
Player withStake(const Player& p, const Stake& s) {
  // Works on a copy, so a caller can test the limit before changing the table. Callers compare the
  // amount with the balance first, which keeps the copy's balance from going below zero.
  Player q = p;
  q.balance -= s.amount;
  q.stakes.push_back(s);
  return q;
}

}  // namespace

// Tries all 216 dice results and keeps the richest outcome, or gives nullopt as soon as one result
// passes the chip limit.
std::optional<Chips> mostChipsAfterWin(const Player& p) {
  Chips most = p.balance;
  for (int f = 0; f < kAnimalCount * kAnimalCount * kAnimalCount; ++f) {
    // Reads f as three base-6 digits: 100 gives the faces 2, 4, 4, since 2 * 36 + 4 * 6 + 4 = 100.
    const Faces faces{f / 36, f / 6 % 6, f % 6};
    std::optional<Chips> after = p.balance;
    for (const Stake& s : p.stakes) {
      const int m = matches(s.animal, faces);
      // The stake has already left the balance, so a match returns it plus its amount for each
      // matching die: 10 on an animal shown twice brings back 30.
      const auto back = mulChips(s.amount, m == 0 ? 0 : 1 + m);
      after = after && back ? addChips(*after, *back) : std::nullopt;
    }
    if (!after) return std::nullopt;
    most = std::max(most, *after);
  }
  return most;
}

Board::Board(SeatName seatName) : seatName_(std::move(seatName)) {
  players_.push_back(seated(this->seatName(1), kSeatColours[0]));
}

Board Board::restore(std::vector<Player> players, int current, SeatName seatName, RoundId settled) {
  if (players.empty() || int(players.size()) > kMaxPlayers)
    throw std::invalid_argument(std::to_string(players.size()) + " players, the table seats 1..6");
  for (size_t i = 0; i < players.size(); ++i) {
    checkStored(players[i], int(i));
    for (size_t j = 0; j < i; ++j)
      if (players[j].name == players[i].name) throw std::invalid_argument("two players are named " + players[i].name);
  }
  if (current < 0 || current >= int(players.size()))
    throw std::invalid_argument("the current player " + std::to_string(current + 1) + " is not seated");
  Board b(std::move(seatName));
  b.players_ = std::move(players);
  b.current_ = current;
  b.settled_ = std::move(settled);
  return b;
}

Chips Board::chipsInPlay() const {
  Chips sum = 0;
  // Staked chips are no longer in the balance, so both are added; placing or undoing a stake
  // leaves the sum unchanged.
  for (const Player& p : players_) sum += p.balance + stakedTotal(p);
  return sum;
}

bool Board::hasStakes() const {
  return std::any_of(players_.begin(), players_.end(), [](const Player& p) { return !p.stakes.empty(); });
}

std::vector<PlayerStakes> Board::stakesOnTable() const {
  std::vector<PlayerStakes> out;
  out.reserve(players_.size());
  for (const Player& p : players_) out.push_back({p.name, p.stakes});
  return out;
}

Change Board::checkPlayer(int player) const {
  return player >= 0 && player < playerCount() ? Change::Done : Change::NoSuchPlayer;
}

Change Board::checkOpen(int player) const {
  if (const Change c = checkPlayer(player); c != Change::Done) return c;
  return locked_ ? Change::Locked : Change::Done;
}

// The seat in except is skipped, so a player may be renamed to their own name; -1 skips nobody.
bool Board::nameTaken(std::string_view name, int except) const {
  const std::string_view wanted = trimmedName(name);
  for (int i = 0; i < playerCount(); ++i)
    if (i != except && trimmedName(players_[size_t(i)].name) == wanted) return true;
  return false;
}

// Without a naming function a seat is named by its number alone.
std::string Board::seatName(int n) const { return seatName_ ? seatName_(n) : std::to_string(n); }

// ---- Players

Change Board::addPlayer() {
  if (playerCount() >= kMaxPlayers) return Change::TableFull;
  // Takes the lowest number whose name is free, so a gap left by a removed player is filled first.
  int n = 1;
  while (nameTaken(seatName(n), -1)) ++n;
  std::uint32_t colour = kSeatColours[0];
  for (std::uint32_t c : kSeatColours)
    if (std::none_of(players_.begin(), players_.end(), [c](const Player& p) { return p.colour == c; })) {
      colour = c;
      break;
    }
  players_.push_back(seated(seatName(n), colour));
  return Change::Done;
}

Change Board::removePlayer(int player) {
  if (const Change c = checkPlayer(player); c != Change::Done) return c;
  // While locked, a player with stakes must stay for the settlement. Otherwise the player's
  // balance and stakes leave the table together.
  if (locked_ && !players_[size_t(player)].stakes.empty()) return Change::Locked;
  if (playerCount() == 1) return Change::LastPlayer;
  players_.erase(players_.begin() + player);
  // Keeps the same person current when someone before them leaves, and steps back when the last
  // seat was current and is gone. With three seats and current_ at 2, removing seat 0 or seat 2
  // gives 1.
  if (current_ > player || current_ == playerCount()) --current_;
  return Change::Done;
}

Change Board::rename(int player, const std::string& name) {
  if (const Change c = checkPlayer(player); c != Change::Done) return c;
  const std::string_view kept = trimmedName(name);
  if (!isValidName(kept) || nameTaken(kept, player)) return Change::BadName;
  players_[size_t(player)].name = std::string(kept);
  return Change::Done;
}

Change Board::choose(int player) {
  if (const Change c = checkPlayer(player); c != Change::Done) return c;
  current_ = player;
  return Change::Done;
}

Change Board::topUp(int player) {
  if (const Change c = checkPlayer(player); c != Change::Done) return c;
  Player& p = players_[size_t(player)];
  // Looks at the balance alone; chips on the table do not count here.
  if (p.balance != 0) return Change::NotEmpty;
  p.balance = kStartBalance;
  ++p.topUps;
  return Change::Done;
}

// ---- Stakes

Change Board::selectChip(Chips amount) {
  if (!isChip(amount)) return Change::NotAChip;
  chip_ = amount;
  return Change::Done;
}

Change Board::stake(int player, int animal, Chips amount) {
  if (const Change c = checkOpen(player); c != Change::Done) return c;
  if (!isAnimal(animal)) return Change::NoSuchAnimal;
  if (!isChip(amount)) return Change::NotAChip;
  Player& p = players_[size_t(player)];
  if (amount > p.balance) return Change::ShortBalance;
  // Refuses a stake if some dice result could carry the player past the limit, because settle adds
  // the winnings without a limit check of its own.
  if (!mostChipsAfterWin(withStake(p, {animal, amount}))) return Change::OverLimit;
  p.balance -= amount;
  p.stakes.push_back({animal, amount});
  return Change::Done;
}

Change Board::stakeSelected(int animal) { return stake(current_, animal, chip_); }

Change Board::undo(int player) {
  if (const Change c = checkOpen(player); c != Change::Done) return c;
  Player& p = players_[size_t(player)];
  if (p.stakes.empty()) return Change::NothingToDo;
  // Each stake is its own entry, so this takes back the latest one and not everything on that
  // animal.
  p.balance += p.stakes.back().amount;
  p.stakes.pop_back();
  return Change::Done;
}

Change Board::clear(int player) {
  if (const Change c = checkOpen(player); c != Change::Done) return c;
  Player& p = players_[size_t(player)];
  if (p.stakes.empty()) return Change::NothingToDo;
  p.balance += stakedTotal(p);
  p.stakes.clear();
  return Change::Done;
}

Change Board::rebet() {
  if (locked_) return Change::Locked;
  bool placed = false;
  for (Player& p : players_) {
    // Players who already have stakes are left alone, so a second rebet does not double the first.
    if (!p.stakes.empty()) continue;
    for (const Stake& s : p.lastRound) {
      // Each old stake is judged by itself, and one that does not fit is skipped. With a balance
      // of 30 and old stakes of 20, 20 and 10, the first and last are placed.
      if (s.amount > p.balance || !mostChipsAfterWin(withStake(p, s))) continue;
      p.balance -= s.amount;
      p.stakes.push_back(s);
      placed = true;
    }
  }
  return placed ? Change::Done : Change::NothingToDo;
}

// ---- The bowl

void Board::lock() { locked_ = true; }

const Settlement& Board::settle(const Faces& faces, RoundId round) {
  Settlement s = bets::settle(stakesOnTable(), faces);  // throws before any change
  // An open with nothing on the table (the first of every table) leaves
  // last round's stakes for a rebet.
  const bool any = hasStakes();
  for (Player& p : players_) {
    for (const Stake& st : p.stakes) p.balance += payBack(st, faces);
    // Moves the stakes into lastRound and leaves the table empty. In a round with stakes, a player
    // who sat out gets an empty list, so a rebet places nothing for them.
    if (any) p.lastRound = std::exchange(p.stakes, {});
  }
  locked_ = false;
  last_ = std::move(s);
  settled_ = std::move(round);
  // The reference points into the board, and the next settle overwrites what it shows.
  return *last_;
}

// Gives every stake back without a result and returns the total. lastRound is not touched, so a
// rebet still repeats the last settled round that had stakes.
Chips Board::returnStakes() {
  Chips sum = 0;
  for (Player& p : players_) {
    const Chips t = stakedTotal(p);
    p.balance += t;
    sum += t;
    p.stakes.clear();
  }
  locked_ = false;
  return sum;
}

}  // namespace baucua::bets
