// Bau Cua fair rounds: the table's QR text, and the strict reading of both
// QR texts (the table's and a round's) that another phone scans.
#pragma once

#include <string>
#include <string_view>

#include "fair/chain.h"
#include "fair/digest.h"
#include "fair/round.h"

namespace baucua::fair {

// Every QR text of ours starts with this.
inline constexpr std::string_view kQrPrefix = "BAUCUA1 ";
// The longest chain a table text may announce, every table's: bounds the
// hashing a forged text (or a forged saved watch) can ask for.
inline constexpr int kMaxQrLength = Chain::kLength;

// What the table's QR code says: the whole commitment, the chain's length
// and the round the bowl will show next (1..length + 1; length + 1 once the
// chain is used up, before the next draw starts a new one).
struct TableText {
  std::string commitment;  // 64 lowercase hex digits
  int length = 0;          // 1..kMaxQrLength
  int next = 1;

  bool operator==(const TableText&) const = default;
};

// What a round's QR code says (built by qrText in fair/round.h).
struct RoundText {
  std::string commitment;  // 64 lowercase hex digits
  int round = 0;           // 1..kMaxQrLength
  Digest seed{};
  std::string playerSeed;  // 0..64 bytes of UTF-8
  Faces faces{};           // each 0..5

  bool operator==(const RoundText&) const = default;
};

// "BAUCUA1 TABLE C=<64 hex> L=<length> K=<next round>".
std::string tableQrText(std::string_view commitmentHex, int length, int next);

// One QR text read: which kind it is and its fields, or why it is neither.
struct QrRead {
  enum class Kind { bad, table, round };
  Kind kind = Kind::bad;
  TableText table;      // kind == table
  RoundText round;      // kind == round
  std::string problem;  // kind == bad: what is wrong, in words, naming the field
};

// True when text starts with kQrPrefix: meant as a QR text of ours, even
// if it turns out to be malformed.
bool isQrText(std::string_view text);

// Reads exactly the forms that tableQrText and qrText write: single spaces,
// the fields in their order, lowercase hex, decimal numbers without leading
// zeros, base64url without padding of a valid player seed, three faces 0..5.
// Anything else is bad, with the problem named.
QrRead readQrText(std::string_view text);

}  // namespace baucua::fair
