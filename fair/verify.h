// Bau Cua fair rounds: checks a journal from its lines alone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "fair/round.h"

namespace baucua::fair {

// A check of the members an app adds to its round lines beyond the outcome
// (a bet board's stakes and payouts). It is given the line, whose own
// fields have been checked, and the faces that follow from the chain, and
// appends one line per problem. Members that no check knows are left alone.
using ExtraCheck =
    std::function<void(const nlohmann::json& line, const Faces& faces, std::vector<std::string>& problems)>;

// What a journal line may be, the same in tools/check_dice.py: at most
// kMaxLineBytes bytes before its newline, arrays and objects at most
// kMaxDepth deep, whole numbers within 64-bit signed range.
inline constexpr size_t kMaxLineBytes = 4u << 20;
inline constexpr int kMaxDepth = 64;

// Recomputes every table and round of the journal in files, read in the
// order given as one journal (a rotated history oldest first, then the
// current file), each file as a stream. Prints one line per table on out
// ("table 7F3A-91C2: 42 rounds verified") and one line per problem on err
// ("baucua: line 7: round 3: ...", with several files "baucua: FILE: line
// 7: round 3: ..."), journal text escaped (see shownText). Returns
//   0  every round follows from its table's commitment,
//   1  some line does not follow (tampering): a seed off the chain, faces
//      or animals that do not follow, a gap or repeat in the round numbers,
//      a round before any table line or beyond the chain, a commitment
//      that an earlier table line used, a room line that does not follow
//      (see fair/verify_room.h: a guest's seed off its chain, a guest that
//      is not in the room, a player seed that is not the room seed), or a
//      problem that a check in `checks` finds; also when out cannot be
//      written,
//   2  not a journal: a file that is not a readable regular file or is
//      empty, a line that is not JSON or breaks the limits above, a missing
//      or ill-typed field (err names the line).
// A last line cut short (no newline, not JSON) at the end of the last file
// gets a warning on err and is skipped.
int verifyJournals(std::span<const std::filesystem::path> files, std::span<const ExtraCheck> checks,
                   std::ostream& out, std::ostream& err);

}  // namespace baucua::fair
