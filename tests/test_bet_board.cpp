// The bet board: settlement arithmetic, conservation of chips, the rules for
// stakes, players and top-ups, and the journal's bets and payouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>

#include "bet_board/board.h"
#include "bet_board/round_json.h"
#include "bet_board/settlement.h"

namespace baucua::bets {
namespace {

using nlohmann::json;

// The default names this board's caller gives the seats; the journal's
// values come from a board whose names are not ASCII.
std::string seat(int n) { return "Seat " + std::to_string(n); }
std::string vietnameseSeat(int n) { return "Người chơi " + std::to_string(n); }

// ---- Settlement

struct SettleCase {
  // Becomes the test's name suffix once spaces are replaced, so two cases must not share the same
  // text: gtest refuses duplicate parameter names.
  const char* what;
  Faces faces;
  // The outer index is the player. An empty inner list is a player who bets nothing, and they
  // still get an entry in the settlement, with a delta of 0.
  std::vector<std::vector<Stake>> stakes;  // per player
  // Net change measured from before the stake was placed, so a lost 10 is -10 and a 10 with one
  // match is +10, not 20. It needs one entry per player in stakes, because the test walks both by
  // the same index.
  std::vector<Chips> deltas;               // per player
};

// Holds no state of its own; it ties the parameter type to the suite.
class SettleTable : public ::testing::TestWithParam<SettleCase> {};

// A stake gains its amount once per matching die, or loses it when none match. In "spread over
// animals" the faces Bau, Bau, Cua give 10 x 2 on Bau, 20 x 1 on Cua and -50 on Tom, so the
// player's delta is -10.
TEST_P(SettleTable, PaysStakePlusOnePerMatchingDieOrLosesIt) {
  const SettleCase& c = GetParam();
  std::vector<PlayerStakes> players;
  for (size_t i = 0; i < c.stakes.size(); ++i) players.push_back({"p" + std::to_string(i), c.stakes[i]});
  const Settlement s = settle(players, c.faces);
  // Fatal on a mismatch, because the loop below indexes s.players by the expected deltas.
  ASSERT_EQ(s.players.size(), c.deltas.size());
  Chips total = 0;
  for (size_t i = 0; i < c.deltas.size(); ++i) {
    EXPECT_EQ(s.players[i].delta, c.deltas[i]) << "player " << i;
    EXPECT_EQ(s.players[i].stakes, c.stakes[i]);
    total += s.players[i].delta;
  }
  // The dealer takes the other side of every bet, so the deltas of players and dealer sum to zero.
  // In "several players" the players gain 200 + 40 - 20 + 0 = 220 and the dealer must show -220.
  EXPECT_EQ(s.dealerDelta, -total);
  EXPECT_EQ(s.faces, c.faces);
}

// In "all six animals" three different faces make three stakes win 10 and three lose 10, which
// cancel to 0. "same animal twice" pays its two stakes separately, 10 + 50 = 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettleTable,
    ::testing::Values(
        SettleCase{"no match loses", {kCua, kTom, kCa}, {{{kBau, 10}}}, {-10}},
        SettleCase{"one match", {kBau, kTom, kCa}, {{{kBau, 10}}}, {10}},
        SettleCase{"two matches", {kBau, kBau, kCa}, {{{kBau, 20}}}, {40}},
        SettleCase{"three matches", {kNai, kNai, kNai}, {{{kNai, 100}}}, {300}},
        SettleCase{"three of another", {kNai, kNai, kNai}, {{{kGa, 100}}}, {-100}},
        SettleCase{"no stakes", {kBau, kCua, kTom}, {{}}, {0}},
        SettleCase{"spread over animals", {kBau, kBau, kCua}, {{{kBau, 10}, {kCua, 20}, {kTom, 50}}}, {20 + 20 - 50}},
        SettleCase{"same animal twice", {kGa, kCa, kNai}, {{{kGa, 10}, {kGa, 50}}}, {60}},
        SettleCase{"several players",
                   {kCa, kGa, kCa},
                   {{{kCa, 100}}, {{kGa, 50}, {kBau, 10}}, {{kTom, 20}}, {}},
                   {200, 40, -20, 0}},
        SettleCase{"all six animals", {kBau, kCua, kTom}, {{{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}}}, {0}}),
    [](const auto& info) {
      std::string n = info.param.what;
      // Test names may not hold spaces, so "no match loses" becomes "no_match_loses". The cast is
      // needed because std::isalnum is undefined for negative char values.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

// The first two calls pair good stakes with a face just past either end of 0..5. The last two pair
// good faces with animal 6 and with an amount of 0.
TEST(Settle, RefusesFacesAndStakesOutsideTheRules) {
  const std::vector<PlayerStakes> ok{{"a", {{kBau, 10}}}};
  EXPECT_THROW(settle(ok, {0, 6, 1}), std::invalid_argument);
  EXPECT_THROW(settle(ok, {-1, 0, 1}), std::invalid_argument);
  EXPECT_THROW(settle(std::vector<PlayerStakes>{{"a", {{6, 10}}}}, {0, 1, 2}), std::invalid_argument);
  EXPECT_THROW(settle(std::vector<PlayerStakes>{{"a", {{0, 0}}}}, {0, 1, 2}), std::invalid_argument);
}

// Amounts near 2^63 once overflowed here; each case is refused by name.
TEST(Settle, RefusesStakesAndGainsPastTheChipLimitWithoutOverflow) {
  // Three equal faces give the highest multiplier, 3, so the gain limit is met at a third of the
  // chip limit: 333333333333 x 3 = 999999999999 passes, while 333333333334 x 3 = 1000000000002
  // does not.
  const Faces threeBau{kBau, kBau, kBau};
  const struct {
    const char* what;
    // 2^62 is a valid 64-bit value but three times it is not, so a stake has to be checked against
    // the limit before it is multiplied.
    std::vector<Stake> stakes;
    bool refused;
    // Part of the message that tells which limit was broken; empty for a case that settles.
    const char* says;
  } cases[]{
      {"a stake at the limit", {{kCua, kMaxChips}}, false, ""},
      {"a stake one past the limit", {{kCua, kMaxChips + 1}}, true, "outside 1..1000000000000"},
      {"a stake near 2^62", {{kBau, Chips(1) << 62}}, true, "outside 1..1000000000000"},
      {"a stake of 2^63 - 1", {{kBau, INT64_MAX}}, true, "outside 1..1000000000000"},
      {"stakes that add up past the limit", {{kCua, kMaxChips}, {kTom, 1}}, true,
       "more than 1000000000000 chips in all"},
      {"a gain just within the limit", {{kBau, 333'333'333'333}}, false, ""},
      {"a gain just past the limit", {{kBau, 333'333'333'334}}, true, "a gain of 1000000000002 chips"},
  };
  for (const auto& c : cases) {
    const std::vector<PlayerStakes> players{{"An", c.stakes}};
    if (!c.refused) {
      EXPECT_NO_THROW(settle(players, threeBau)) << c.what;
      continue;
    }
    try {
      settle(players, threeBau);
      // Reached only when settle returns normally, so a missing refusal fails the test instead of
      // passing silently.
      ADD_FAILURE() << c.what << ": settled";
    } catch (const std::invalid_argument& e) {
      // The message must name the player at fault as well as the broken limit, which the next
      // check looks for.
      EXPECT_NE(std::string(e.what()).find(std::string("An has ")), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(Settle, CheckedChipArithmeticStaysWithinTheLimit) {
  const struct {
    Chips a, b;
    // An empty optional means the result lies outside -kMaxChips..kMaxChips, even where 64 bits
    // could hold it, as with INT64_MAX x 1. 2^62 x 4 is 2^64, which would wrap to a
    // harmless-looking 0 if it were multiplied unchecked.
    std::optional<Chips> sum, product;
  } cases[]{
      {kMaxChips - 1, 1, kMaxChips, kMaxChips - 1},
      {kMaxChips, 1, std::nullopt, kMaxChips},
      {-kMaxChips, -1, std::nullopt, kMaxChips},
      {INT64_MAX, 1, std::nullopt, std::nullopt},
      {INT64_MIN, -1, std::nullopt, std::nullopt},
      {Chips(1) << 62, 4, std::nullopt, std::nullopt},
      {500'000'000'000, 2, 500'000'000'002, kMaxChips},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(addChips(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(mulChips(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

// ---- Board

std::vector<Player> snapshot(const Board& b) { return b.players(); }

// Stakes and undos only move chips between balance and table, so chipsInPlay stays fixed until a
// settlement changes it by exactly the sum of the players' deltas. The fixed seed makes a failing
// round repeatable.
TEST(Board, ConservesChipsOverRandomRounds) {
  std::mt19937 gen(20192020);
  // Gives 0 to n - 1, so it can serve directly as an index.
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
  Board b(seat);
  // A new board already seats one player, so five more make six and every pick(6) names a real
  // seat.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(b.addPlayer(), Change::Done);
  for (int round = 0; round < 300; ++round) {
    const Chips before = b.chipsInPlay();
    std::vector<Chips> startBalances;
    // Taken before any stake, because a stake leaves the balance at once. Only from this point
    // does balance plus delta give the balance after settling.
    for (const Player& p : b.players()) startBalances.push_back(p.balance);
    for (int k = pick(25); k > 0; --k) {
      // The result is ignored on purpose: a stake may be refused for a short balance, and a
      // refusal must keep the chip total just as a success does.
      b.stake(pick(6), pick(6), kChips[size_t(pick(4))]);
      if (pick(5) == 0) b.undo(pick(6));
      ASSERT_EQ(b.chipsInPlay(), before) << "round " << round;
    }
    for (const Player& p : b.players()) ASSERT_GE(p.balance, 0);
    b.lock();
    const Settlement& s = b.settle({pick(6), pick(6), pick(6)});
    Chips sum = 0;
    for (size_t i = 0; i < s.players.size(); ++i) {
      // For example, 1000 with 10 staked drops to 990; one match pays back 20, giving 1010, which
      // is the starting 1000 plus a delta of 10.
      EXPECT_EQ(b.players()[i].balance, startBalances[i] + s.players[i].delta);
      EXPECT_EQ(s.players[i].delta, netGain(s.players[i].stakes, s.faces));
      sum += s.players[i].delta;
    }
    ASSERT_EQ(sum + s.dealerDelta, 0);
    ASSERT_EQ(b.chipsInPlay(), before + sum);
    ASSERT_FALSE(b.hasStakes());
    for (int i = 0; i < b.playerCount(); ++i)
      if (b.players()[size_t(i)].balance == 0) {
        // Keeps broke players betting in later rounds. The chips this adds do not upset the
        // totals, since "before" is read again at the start of each round.
        ASSERT_EQ(b.topUp(i), Change::Done);
      }
  }
}

TEST(Board, StakeTakesFromTheBalanceAtOnce) {
  Board b(seat);
  ASSERT_EQ(b.stake(0, kTom, 50), Change::Done);
  ASSERT_EQ(b.stake(0, kTom, 20), Change::Done);
  EXPECT_EQ(b.players()[0].balance, kStartBalance - 70);
  // Two stakes on one animal stay two entries in the order placed, which is what lets undo take
  // back just the latest.
  EXPECT_EQ(b.players()[0].stakes, (std::vector<Stake>{{kTom, 50}, {kTom, 20}}));
  ASSERT_EQ(b.selectChip(100), Change::Done);
  // Stakes the selected chip for the current player, who is player 0 on a new board.
  ASSERT_EQ(b.stakeSelected(kCa), Change::Done);
  EXPECT_EQ(b.players()[0].stakes.back(), (Stake{kCa, 100}));
}

struct RefusedCase {
  const char* what;
  // Both count from 0, so the case labelled "player 3" uses index 2.
  int player, animal;
  Chips amount;
  Change expected;
};

TEST(Board, RefusedStakesChangeNothing) {
  Board b(seat);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  // Nine stakes of 100 leave 100. The undo below raises that to 200, and the stakes of 50 and 100
  // bring it down to 50, so another 100 is too much although it is a real chip.
  for (int i = 0; i < 9; ++i) ASSERT_EQ(b.stake(1, kGa, 100), Change::Done);  // player 2 keeps 100
  ASSERT_EQ(b.undo(1), Change::Done);
  ASSERT_EQ(b.stake(1, kGa, 50), Change::Done);  // 150 left
  ASSERT_EQ(b.stake(1, kGa, 100), Change::Done);  // 50 left
  // The chip and animal cases use player 0, who still has the full balance, so their refusals
  // cannot come from a shortage of chips.
  const std::vector<RefusedCase> cases{
      {"larger than the balance", 1, kBau, 100, Change::ShortBalance},
      {"not a chip value", 0, kBau, 30, Change::NotAChip},
      {"zero", 0, kBau, 0, Change::NotAChip},
      {"negative", 0, kBau, -10, Change::NotAChip},
      {"animal 6", 0, 6, 10, Change::NoSuchAnimal},
      {"animal -1", 0, -1, 10, Change::NoSuchAnimal},
      {"player 3", 2, kBau, 10, Change::NoSuchPlayer},
      {"player -1", -1, kBau, 10, Change::NoSuchPlayer},
  };
  // A copy, so it keeps the old balances and stakes whatever the board does afterwards.
  const auto before = snapshot(b);
  for (const RefusedCase& c : cases) {
    EXPECT_EQ(b.stake(c.player, c.animal, c.amount), c.expected) << c.what;
    // Checked after each case, so a refusal that moved chips is pinned to the case that did it.
    EXPECT_EQ(snapshot(b), before) << c.what;
  }
  EXPECT_EQ(b.stake(1, kBau, 50), Change::Done) << "exactly the balance is allowed";
  EXPECT_EQ(b.players()[1].balance, 0);
  EXPECT_EQ(b.stake(1, kBau, 10), Change::ShortBalance);
}

// No win may leave a balance that the table's loader refuses: a stake is
// refused when some outcome of the dice would pay the balance past
// kMaxChips.
TEST(Board, RefusesAStakeWhoseWinCouldPassTheChipLimit) {
  Player p;
  p.name = "An";
  // Staking 100 leaves kMaxChips - 400, and three matches pay back 400, which lands exactly on
  // kMaxChips.
  p.balance = kMaxChips - 300;
  // Three gourds pay 4 x 100 back for a stake of 100 on the gourd.
  Board edge = Board::restore({p}, 0, seat);
  EXPECT_EQ(edge.stake(0, kBau, 100), Change::Done) << "a win reaches exactly the limit";
  const auto before = snapshot(edge);
  // With 110 on the gourd the balance would be kMaxChips - 410 and three gourds would pay 440,
  // ending 30 too high.
  EXPECT_EQ(edge.stake(0, kBau, 10), Change::OverLimit) << "three gourds would pay 30 past it";
  EXPECT_EQ(snapshot(edge), before);
  // The check takes the worst single outcome, not the sum of all possible wins. Three gourds pay
  // 400 onto kMaxChips - 410, and three of kCua pay only 40.
  EXPECT_EQ(edge.stake(0, kCua, 10), Change::Done) << "no outcome pays both stakes four times";
  edge.lock();
  edge.settle({kBau, kBau, kBau});
  EXPECT_EQ(edge.players()[0].balance, kMaxChips - 10);
  EXPECT_EQ(Board::restore(edge.players(), 0, seat).players()[0].balance, kMaxChips - 10) << "the loader takes the win";

  // Rebet skips what could win past the limit, as it skips what the
  // balance does not cover.
  p.lastRound = {{kBau, 100}, {kBau, 10}, {kCua, 10}};
  // The board restored earlier worked on its own copy, so p still has kMaxChips - 300. The second
  // stake is skipped and the third is still tried, so one refusal does not end the rebet.
  Board again = Board::restore({p}, 0, seat);
  EXPECT_EQ(again.rebet(), Change::Done);
  EXPECT_EQ(again.players()[0].stakes, (std::vector<Stake>{{kBau, 100}, {kCua, 10}}));

  // A table whose stakes could win past the limit is not one the game makes.
  p.lastRound.clear();
  p.stakes = {{kBau, 100}, {kBau, 10}};
  // The stakes are already out of the balance here. Three gourds pay 4 x 110 = 440, so this is the
  // highest balance allowed and one chip more is refused.
  p.balance = kMaxChips - 440;
  EXPECT_NO_THROW(Board::restore({p}, 0, seat));
  p.balance = kMaxChips - 439;
  EXPECT_THROW(Board::restore({p}, 0, seat), std::invalid_argument);
}

TEST(Board, LockedBoardRefusesEveryMoveOfStakes) {
  Board b(seat);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  ASSERT_EQ(b.stake(0, kBau, 100), Change::Done);
  b.lock();
  const auto before = snapshot(b);
  EXPECT_EQ(b.stake(0, kBau, 10), Change::Locked);
  // Player 1 has no stake on the table, yet is refused too: the lock covers the whole board, not
  // just those who bet.
  EXPECT_EQ(b.stake(1, kBau, 10), Change::Locked);
  EXPECT_EQ(b.stakeSelected(kCua), Change::Locked);
  EXPECT_EQ(b.undo(0), Change::Locked);
  EXPECT_EQ(b.clear(0), Change::Locked);
  EXPECT_EQ(b.rebet(), Change::Locked);
  EXPECT_EQ(b.removePlayer(0), Change::Locked) << "their stakes are under the bowl";
  EXPECT_EQ(snapshot(b), before);
  EXPECT_TRUE(b.locked());
  // Seating, choosing and the chip to use leave the stakes alone.
  EXPECT_EQ(b.choose(1), Change::Done);
  EXPECT_EQ(b.selectChip(50), Change::Done);
  EXPECT_EQ(b.addPlayer(), Change::Done);
  // The player just added has nothing staked, so they may leave a locked board, unlike player 0
  // above.
  EXPECT_EQ(b.removePlayer(2), Change::Done);
  // The current player and the selected chip are not part of the player list, and the added player
  // has left again, so the copies match.
  EXPECT_EQ(snapshot(b), before);
  // Settling also opens the board again, so the next round's stakes need no separate call.
  b.settle({kCua, kCua, kCua});
  EXPECT_FALSE(b.locked());
  EXPECT_EQ(b.stake(1, kBau, 10), Change::Done);
}

TEST(Board, SettleWithBadFacesChangesNothing) {
  Board b(seat);
  ASSERT_EQ(b.stake(0, kBau, 10), Change::Done);
  b.lock();
  const auto before = snapshot(b);
  // The faces are checked before any chip moves. The board stays locked with its stakes in place,
  // so it can still be settled with proper faces.
  EXPECT_THROW(b.settle({0, 1, 9}), std::invalid_argument);
  EXPECT_EQ(snapshot(b), before);
  EXPECT_TRUE(b.locked());
  EXPECT_FALSE(b.lastSettlement().has_value());
}

TEST(Board, UndoTakesBackTheLatestStakeOfThatPlayerOnly) {
  Board b(seat);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  ASSERT_EQ(b.stake(0, kBau, 10), Change::Done);
  // Placed between player 0's two stakes, to show that undo goes by the player's own latest stake
  // and not by the table's latest.
  ASSERT_EQ(b.stake(1, kCua, 20), Change::Done);
  ASSERT_EQ(b.stake(0, kTom, 50), Change::Done);
  ASSERT_EQ(b.undo(0), Change::Done);
  EXPECT_EQ(b.players()[0].stakes, (std::vector<Stake>{{kBau, 10}}));
  EXPECT_EQ(b.players()[0].balance, kStartBalance - 10);
  EXPECT_EQ(b.players()[1].stakes, (std::vector<Stake>{{kCua, 20}}));
  ASSERT_EQ(b.undo(0), Change::Done);
  EXPECT_EQ(b.players()[0].balance, kStartBalance);
  const auto before = snapshot(b);
  EXPECT_EQ(b.undo(0), Change::NothingToDo);
  EXPECT_EQ(b.undo(5), Change::NoSuchPlayer);
  EXPECT_EQ(snapshot(b), before);
}

TEST(Board, ClearTakesBackAllStakesOfThatPlayerOnly) {
  Board b(seat);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  // Six stakes of 20 take 120 from the balance; a single clear returns all of it, where undo would
  // need six calls.
  for (int a = 0; a < 6; ++a) ASSERT_EQ(b.stake(0, a, 20), Change::Done);
  ASSERT_EQ(b.stake(1, kNai, 100), Change::Done);
  ASSERT_EQ(b.clear(0), Change::Done);
  EXPECT_TRUE(b.players()[0].stakes.empty());
  EXPECT_EQ(b.players()[0].balance, kStartBalance);
  EXPECT_EQ(b.players()[1].stakes.size(), 1u);
  EXPECT_EQ(b.players()[1].balance, kStartBalance - 100);
  EXPECT_EQ(b.clear(0), Change::NothingToDo);
}

TEST(Board, RebetPlacesLastRoundAgainWhereTheBalanceAllows) {
  Board b(seat);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  // Player 1 loses 900 of 1000, player 2 wins, player 3 does not bet.
  for (int i = 0; i < 9; ++i) ASSERT_EQ(b.stake(0, kBau, 100), Change::Done);
  ASSERT_EQ(b.stake(1, kCa, 50), Change::Done);
  ASSERT_EQ(b.stake(1, kGa, 10), Change::Done);
  b.lock();
  // Player 1 matches nothing and keeps 100. Player 2 gains 50 x 2 + 10 x 1 = 110, reaching 1110,
  // and placing the same 60 again leaves 1050.
  b.settle({kCa, kCa, kGa});
  ASSERT_EQ(b.players()[0].balance, 100);
  ASSERT_EQ(b.rebet(), Change::Done);
  EXPECT_EQ(b.players()[0].stakes, (std::vector<Stake>{{kBau, 100}})) << "only one of nine fits";
  EXPECT_EQ(b.players()[0].balance, 0);
  EXPECT_EQ(b.players()[1].stakes, (std::vector<Stake>{{kCa, 50}, {kGa, 10}}));
  EXPECT_EQ(b.players()[1].balance, kStartBalance + 100 + 10 - 60);
  EXPECT_TRUE(b.players()[2].stakes.empty());
  // A second press does not double the stakes of players already in.
  EXPECT_EQ(b.rebet(), Change::NothingToDo);
  EXPECT_EQ(b.players()[1].stakes.size(), 2u);
}

TEST(Board, RebetSkipsPlayersWhoAlreadyBetThisRound) {
  Board b(seat);
  ASSERT_EQ(b.stake(0, kBau, 10), Change::Done);
  b.lock();
  b.settle({kCua, kCua, kCua});
  ASSERT_EQ(b.stake(0, kNai, 20), Change::Done);
  // The player's new stake counts as their choice for this round, so last round's 10 on kBau is
  // not added. With nobody else to rebet for, the call reports that nothing was done.
  EXPECT_EQ(b.rebet(), Change::NothingToDo);
  EXPECT_EQ(b.players()[0].stakes, (std::vector<Stake>{{kNai, 20}}));
}

// The first open of every table has nothing to settle; a stake handed
// back was never settled: neither is a round to place again.
TEST(Board, RebetRemembersTheLastRoundThatHadStakes) {
  Board b(seat);
  ASSERT_EQ(b.stake(0, kBau, 10), Change::Done);
  b.lock();
  // The second argument identifies the round, and settledRound() reports it afterwards.
  b.settle({kCua, kCua, kCua}, {"c", 1});
  // The order matters: the first pass settles round 2 of chain "c", and the second expects that
  // same id to be still in place after its stakes are handed back.
  for (const bool handBack : {false, true}) {
    SCOPED_TRACE(handBack ? "stakes handed back" : "an open with no stakes");
    if (handBack) {
      ASSERT_EQ(b.stake(0, kNai, 20), Change::Done);
      b.lock();
      b.returnStakes();
      EXPECT_FALSE(b.locked());
      EXPECT_EQ(b.settledRound(), (RoundId{"c", 2}));
    } else {
      b.lock();
      b.settle({kGa, kGa, kGa}, {"c", 2});
    }
    EXPECT_EQ(b.rebet(), Change::Done);
    EXPECT_EQ(b.players()[0].stakes, (std::vector<Stake>{{kBau, 10}}));
    // Takes the rebet stake off again, so the next pass starts from an empty table.
    ASSERT_EQ(b.clear(0), Change::Done);
  }
}

TEST(Board, TopUpOnlyAtZeroAndCounted) {
  Board b(seat);
  // A top-up is refused while the balance holds any chips, so it cannot be used to grow a healthy
  // balance.
  EXPECT_EQ(b.topUp(0), Change::NotEmpty);
  // Ten stakes of 100 use up the whole starting balance. The top-up looks at the balance alone, so
  // it is granted even while these stakes could still win.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(b.stake(0, kBau, 100), Change::Done);
  EXPECT_EQ(b.topUp(0), Change::Done) << "all chips on the table: a balance of 0";
  EXPECT_EQ(b.topUp(0), Change::NotEmpty);
  b.lock();
  b.settle({kCua, kCua, kCua});
  ASSERT_EQ(b.players()[0].balance, 1000);
  EXPECT_EQ(b.players()[0].topUps, 1);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(b.stake(0, kBau, 100), Change::Done);
  b.lock();
  b.settle({kCua, kCua, kCua});
  ASSERT_EQ(b.players()[0].balance, 0);
  // Locks a board that has no stakes, to show that the lock by itself does not stop a top-up.
  b.lock();
  ASSERT_EQ(b.topUp(0), Change::Done) << "a closed bowl holds no stake of theirs";
  EXPECT_EQ(b.players()[0].balance, kStartBalance);
  EXPECT_EQ(b.players()[0].topUps, 2);
  EXPECT_EQ(b.topUp(0), Change::NotEmpty);
  EXPECT_EQ(b.players()[0].balance, kStartBalance);
  EXPECT_EQ(b.players()[0].topUps, 2);
  EXPECT_EQ(b.topUp(3), Change::NoSuchPlayer);
}

TEST(Board, PlayersGetFreeDefaultNamesAndDistinctColours) {
  Board b(seat);
  // Starts at 1 because the board opens with one player already seated.
  for (int i = 1; i < kMaxPlayers; ++i) ASSERT_EQ(b.addPlayer(), Change::Done);
  EXPECT_EQ(b.addPlayer(), Change::TableFull);
  ASSERT_EQ(b.playerCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(b.players()[size_t(i)].name, seat(i + 1));
    EXPECT_EQ(b.players()[size_t(i)].balance, kStartBalance);
    for (int j = 0; j < i; ++j) EXPECT_NE(b.players()[size_t(i)].colour, b.players()[size_t(j)].colour);
  }
  const std::uint32_t freed = b.players()[1].colour;
  ASSERT_EQ(b.removePlayer(1), Change::Done);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  // The name is the first free number, not the player count plus one: with seats 1, 3, 4, 5 and 6
  // taken, the count would give "Seat 6" a second time.
  EXPECT_EQ(b.players().back().name, seat(2)) << "a freed name is given again";
  EXPECT_EQ(b.players().back().colour, freed);
}

TEST(Board, RemovingAPlayerKeepsTheCurrentOneOrTheNearest) {
  Board b(seat);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(b.addPlayer(), Change::Done);  // 4 players
  ASSERT_EQ(b.choose(2), Change::Done);
  ASSERT_EQ(b.removePlayer(0), Change::Done);
  // The current player is held as an index, so removing someone before them must lower it by one
  // to stay on the same person.
  EXPECT_EQ(b.current(), 1);
  EXPECT_EQ(b.players()[size_t(b.current())].name, seat(3));
  ASSERT_EQ(b.choose(2), Change::Done);  // the last seat
  ASSERT_EQ(b.removePlayer(2), Change::Done);
  // The current player was removed from the last seat, so the choice moves to the new last seat
  // instead of pointing past the end.
  EXPECT_EQ(b.current(), 1);
  ASSERT_EQ(b.removePlayer(1), Change::Done);
  EXPECT_EQ(b.current(), 0);
  // A table keeps at least one player, so there is always a valid current index.
  EXPECT_EQ(b.removePlayer(0), Change::LastPlayer);
  EXPECT_EQ(b.choose(1), Change::NoSuchPlayer);
  EXPECT_EQ(b.current(), 0);
}

TEST(Board, RenameAcceptsOnlyDistinctReadableNames) {
  Board b(seat);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  const struct {
    std::string name;
    Change expected;
  } cases[]{
      {"Lan", Change::Done},
      {"Bà Tư Bến Tre", Change::Done},
      {std::string(24, 'x'), Change::Done},
      {"Người chơi Người chơi 12345", Change::BadName},  // 27 code points
      {std::string(25, 'x'), Change::BadName},
      {"", Change::BadName},
      {"   ", Change::BadName},
      {"tab\there", Change::BadName},
      {"\xC3\x28", Change::BadName},  // invalid UTF-8
      {seat(1), Change::BadName},  // player 1 has it
  };
  // The cases share one board, so "before" is the name left by the last accepted case, and a
  // refused name must leave it untouched.
  for (const auto& c : cases) {
    const std::string before = b.players()[1].name;
    EXPECT_EQ(b.rename(1, c.name), c.expected) << c.name;
    EXPECT_EQ(b.players()[1].name, c.expected == Change::Done ? c.name : before) << c.name;
  }
  // The search for duplicates has to leave out the player being renamed, or confirming an
  // unchanged name would fail.
  EXPECT_EQ(b.rename(1, b.players()[1].name), Change::Done) << "keeping one's own name";
}

// A name is kept without the spaces at either end, and two names that
// differ only there are one name. "Seat 2 " was kept before names were
// trimmed, so a table may hold it.
TEST(Board, RenameKeepsNamesTrimmedAndComparesThemTrimmed) {
  std::vector<Player> players(3);
  players[0].name = seat(1);
  players[1].name = "Lan";
  players[2].name = "Seat 2 ";
  // Restoring is how the untrimmed name gets onto the board, since rename would trim it first.
  Board b = Board::restore(players, 0, seat);
  const struct {
    std::string typed;
    Change expected;
    // The cases run in order on one board, so the refused ones still show the 24 x's accepted in
    // the third case.
    std::string kept;  // player 2's name after it
  } cases[]{
      {"  Mai  ", Change::Done, "Mai"},
      {"Bà Tư ", Change::Done, "Bà Tư"},
      {" " + std::string(24, 'x') + " ", Change::Done, std::string(24, 'x')},  // 24 code points once trimmed
      {"Seat 1 ", Change::BadName, std::string(24, 'x')},
      {"  Seat 1", Change::BadName, std::string(24, 'x')},
      {"Seat 2", Change::BadName, std::string(24, 'x')},  // player 3's "Seat 2 "
      {"Seat 2 ", Change::BadName, std::string(24, 'x')},
      {"Lan", Change::Done, "Lan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(b.rename(1, c.typed), c.expected) << '"' << c.typed << '"';
    EXPECT_EQ(b.players()[1].name, c.kept) << '"' << c.typed << '"';
  }
  EXPECT_EQ(b.addPlayer(), Change::Done);
  // The names in use are "Seat 1", "Lan" and "Seat 2 ". Compared without trimming, "Seat 2" would
  // look free and the table would get two names that count as one.
  EXPECT_EQ(b.players().back().name, seat(3)) << "player 3 has seat 2's name, trimmed";
}

TEST(Board, ReturnStakesHandsEveryStakeBack) {
  Board b(seat);
  ASSERT_EQ(b.addPlayer(), Change::Done);
  ASSERT_EQ(b.stake(0, kBau, 100), Change::Done);
  ASSERT_EQ(b.stake(1, kCua, 20), Change::Done);
  ASSERT_EQ(b.stake(1, kCua, 50), Change::Done);
  // Returns the total handed back, 100 + 20 + 50. It works on an open board as well as on a locked
  // one.
  EXPECT_EQ(b.returnStakes(), 170);
  EXPECT_FALSE(b.hasStakes());
  for (const Player& p : b.players()) EXPECT_EQ(p.balance, kStartBalance);
}

TEST(Board, RestoreRefusesTablesOutsideTheRules) {
  auto player = [](std::string name, Chips balance) {
    Player p;
    p.name = std::move(name);
    p.balance = balance;
    return p;
  };
  // Both ends of the balance range are allowed, and the second argument is the index of the
  // current player, here the last one.
  EXPECT_NO_THROW(Board::restore({player("a", 0), player("b", kMaxBalance)}, 1, seat));
  EXPECT_THROW(Board::restore({}, 0, seat), std::invalid_argument);
  EXPECT_THROW(Board::restore(std::vector<Player>(7, player("a", 1)), 0, seat), std::invalid_argument);
  EXPECT_THROW(Board::restore({player("a", -1)}, 0, seat), std::invalid_argument);
  EXPECT_THROW(Board::restore({player("a", kMaxBalance + 1)}, 0, seat), std::invalid_argument);
  EXPECT_THROW(Board::restore({player("", 1)}, 0, seat), std::invalid_argument);
  EXPECT_THROW(Board::restore({player("a", 1), player("a", 1)}, 0, seat), std::invalid_argument);
  // With a single player the only valid current index is 0.
  EXPECT_THROW(Board::restore({player("a", 1)}, 1, seat), std::invalid_argument);
  Player staked = player("a", 1);
  // 15 is within the balance limits but is not a chip value, so restored stakes must obey the same
  // rules as placed ones.
  staked.stakes = {{kBau, 15}};
  EXPECT_THROW(Board::restore({staked}, 0, seat), std::invalid_argument);
  staked.stakes = {{7, 10}};
  EXPECT_THROW(Board::restore({staked}, 0, seat), std::invalid_argument);
}

// ---- Journal values

Settlement sampleRound() {
  // Seats three players, of whom the third never bets. Faces Bau, Bau, Nai give player 1 200 - 10
  // = 190 and player 2 50.
  Board b(vietnameseSeat);
  b.addPlayer();
  b.addPlayer();
  b.stake(0, kBau, 100);
  b.stake(0, kCua, 10);
  b.stake(1, kNai, 50);
  b.lock();
  return b.settle({kBau, kBau, kNai});
}

TEST(RoundJson, BetsAndPayoutsOfASettlement) {
  const Settlement s = sampleRound();
  // Bets are listed one per stake, by player and then in the order placed, and are not merged per
  // player.
  EXPECT_EQ(betsJson(s), json::parse(R"([
    {"player": "Người chơi 1", "animal": "Bau", "amount": 100},
    {"player": "Người chơi 1", "animal": "Cua", "amount": 10},
    {"player": "Người chơi 2", "animal": "Nai", "amount": 50}])"));
  // Payouts are net gains, so a player who did not bet is listed with 0 rather than left out.
  EXPECT_EQ(payoutsJson(s), json::parse(R"({"Người chơi 1": 190, "Người chơi 2": 50, "Người chơi 3": 0})"));
  // An empty string means the round agrees with its bets and faces; otherwise the text describes a
  // mismatch.
  EXPECT_EQ(checkPayouts(betsJson(s), s.faces, payoutsJson(s)), "");
}

TEST(RoundJson, CheckerFindsEveryKindOfWrongRound) {
  const Settlement s = sampleRound();
  const json bets = betsJson(s), payouts = payoutsJson(s);
  // Works on a copy, so the correct payouts stay intact for the other cases. A name not yet
  // present is added, which is how the stranger gets in.
  auto withPayout = [&](const char* name, json v) {
    json p = payouts;
    p[name] = std::move(v);
    return p;
  };
  auto withBet = [&](const char* key, json v) {
    json b = bets;
    // Changes the first bet only; the checker counts bets from 1, so these cases look for "bet 1".
    b[0][key] = std::move(v);
    return b;
  };
  const struct {
    const char* what;
    json bets, payouts;
    Faces faces;
    // Text the error must contain. With the faces Bau, Nai, Nai both bettors' payouts are wrong,
    // 90 against 190 and 100 against 50, so that case accepts either name by looking for their
    // common beginning.
    const char* mentions;
  } cases[]{
      {"a payout changed", bets, withPayout("Người chơi 1", 180), s.faces, "Người chơi 1"},
      {"a payout missing", bets, [&] { json p = payouts; p.erase("Người chơi 2"); return p; }(), s.faces, "Người chơi 2"},
      {"a non-bettor paid", bets, withPayout("Người chơi 3", 10), s.faces, "Người chơi 3"},
      {"a stranger paid", bets, withPayout("Lan", -10), s.faces, "Lan"},
      {"a payout not a number", bets, withPayout("Người chơi 1", "190"), s.faces, "Người chơi 1"},
      {"other faces", bets, payouts, Faces{kBau, kNai, kNai}, "Người chơi"},
      {"an unknown animal", withBet("animal", "Rong"), payouts, s.faces, "Rong"},
      {"a zero amount", withBet("amount", 0), payouts, s.faces, "bet 1"},
      {"a fractional amount", withBet("amount", 10.5), payouts, s.faces, "bet 1"},
      {"no player", [&] { json b = bets; b[0].erase("player"); return b; }(), payouts, s.faces, "bet 1"},
      {"bets not a list", json::object(), payouts, s.faces, "bets"},
      {"payouts not an object", bets, json::array(), s.faces, "payouts"},
      {"a face out of range", bets, payouts, Faces{0, 0, 6}, "face"},
  };
  for (const auto& c : cases) {
    const std::string e = checkPayouts(c.bets, c.faces, c.payouts);
    EXPECT_NE(e.find(c.mentions), std::string::npos) << c.what << ": \"" << e << "\"";
  }
}

}  // namespace
}  // namespace baucua::bets
