// Bau Cua fair rounds: checks a journal from its lines alone.
#pragma once

#include <filesystem>
#include <ostream>

namespace baucua::fair {

// Recomputes every table and round of the journal at file. Prints one line
// per table on out ("table 7F3A-91C2: 42 rounds verified") and one line per
// problem on err ("baucua: line 7: round 3: ..."). Returns
//   0  every round follows from its table's commitment,
//   1  some line does not follow (tampering): a seed off the chain, faces
//      or animals that do not follow, a gap or repeat in the round numbers,
//      a round before any table line,
//   2  not a journal: unreadable file, a line that is not JSON, a missing
//      or ill-typed field (err names the line).
// A last line cut short (no newline, not JSON) gets a warning on err and is
// skipped.
int verifyJournal(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace baucua::fair
