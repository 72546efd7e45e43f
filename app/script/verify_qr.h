// Bau Cua app: `baucua verify` over QR texts, as a watching phone checks
// them: a table's QR text, then the rounds' QR texts in the order scanned.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "fair/watch.h"

namespace baucua::app {

// One line on a scanned round's verdict: "round 3: verified: Tom Nai Cua",
// "round 4: ALARM: <reason>; <reason>".
std::string scanLine(const fair::Scan& s);

// Feeds texts (each a QR text of ours, fair::isQrText) to a fresh watch and
// prints on `out` one line per text in order: for a table text the
// commitment it records, for a round text its verdict; then one closing
// line per table watched ("table 45CD-0D40: 3 rounds verified, 1 alarm,
// not scanned: 2"). Returns
//   0  every scanned round is verified,
//   1  some scanned round is an alarm,
//   2  a text is no QR text of ours, or the first is not a table's: one
//      line on `err` names it, as a short escaped excerpt, and nothing goes
//      to `out`.
int verifyQrTexts(const std::vector<std::string>& texts, std::ostream& out, std::ostream& err);

}  // namespace baucua::app
