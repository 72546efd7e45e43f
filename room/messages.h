// Bau Cua rooms: the messages between the host phone and its guests, and
// their text form (one JSON object each). Text from another phone is
// hostile: decode bounds its size and checks every field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bet_board/settlement.h"
#include "room/room_seed.h"

namespace baucua::room {

// The longest message text decode reads, in bytes.
inline constexpr size_t kMaxMessageBytes = 64 * 1024;
// The most stakes one player can have in a message.
inline constexpr size_t kMaxStakesPerPlayer = 256;

// guest -> host: a seat under this name (bets::isValidName), feeding the
// rounds from the chain of this commitment; the colour its phone shows
// (an index of bets::kSeatColours), -1 for none; the phone's own key (up
// to kMaxKeyBytes of printable ASCII, "" for none), which the seat then
// answers to only.
inline constexpr size_t kMaxKeyBytes = 64;
struct Join {
  std::string name;
  std::string commitment;
  int colour = -1;
  std::string key;
  friend bool operator==(const Join&, const Join&) = default;
};
// guest -> host: a stake, or the guest's latest stake back.
struct StakeMsg {
  bets::Stake stake;
  friend bool operator==(const StakeMsg&, const StakeMsg&) = default;
};
struct Undo {
  friend bool operator==(const Undo&, const Undo&) = default;
};
// guest -> host: the guest leaves the room; its seat and chips stay.
struct Leave {
  friend bool operator==(const Leave&, const Leave&) = default;
};
// host -> guest: the join was taken: the seat (0-based) and the chips the
// guest holds there, balance plus stakes on the table.
struct Seated {
  std::string table;  // the table's commitment
  int seat = 0;
  bets::Chips chips = 0;
  friend bool operator==(const Seated&, const Seated&) = default;
};
// host -> guest: the join was refused, and why.
struct Refused {
  std::string reason;
  friend bool operator==(const Refused&, const Refused&) = default;
};
// host -> guests: the bowl closed before round `round` of table `table`;
// the bets as they stand and the commitments of the round's contributors,
// ascending.
struct Lock {
  std::string table;
  int round = 0;
  std::vector<bets::PlayerStakes> bets;
  std::vector<std::string> contributors;
  friend bool operator==(const Lock&, const Lock&) = default;
};
// guest -> host: g[round], after that round's lock only.
struct RevealMsg {
  int round = 0;
  fair::Digest seed{};
  friend bool operator==(const RevealMsg&, const RevealMsg&) = default;
};
// One player's line of an open: stakes, gain or loss, balance after.
struct OpenResult {
  std::string name;
  std::vector<bets::Stake> stakes;
  bets::Chips delta = 0;
  bets::Chips balance = 0;
  friend bool operator==(const OpenResult&, const OpenResult&) = default;
};
// host -> guests: round `round` opened: the table seed s[k], the room seed,
// the faces, the contributions in seed order, the contributors left out,
// and the settlement.
struct Open {
  std::string table;
  int round = 0;
  fair::Digest seed{};
  std::string playerSeed;
  bets::Faces faces{};
  std::vector<Contribution> contributions;
  std::vector<std::string> missing;
  std::vector<OpenResult> results;
  friend bool operator==(const Open&, const Open&) = default;
};

using Message = std::variant<Join, StakeMsg, Undo, Leave, Seated, Refused, Lock, RevealMsg, Open>;

std::string encode(const Message& message);

// The message of a text, or nullopt with *problem saying what is wrong
// (a size over kMaxMessageBytes, a missing or mistyped field, a value out
// of range). Never throws on any input.
std::optional<Message> decode(std::string_view text, std::string* problem);

}  // namespace baucua::room
