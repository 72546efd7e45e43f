/*
 * Checks all the texts first and feeds them to a fresh watch only when each can be read, so bad
 * input leaves the output empty. Feeding then goes in order, since a round is judged against what
 * was recorded before it: the table text sets the commitment, and later rounds may be linked to an
 * earlier verified one. Each fed text gives a line, and the tables are summed up once all are in.
 * A single alarm makes the exit status 1, whatever follows it.
 */
#include "app/script/verify_qr.h"

#include <ostream>

#include "app/script/excerpt.h"

namespace baucua::app {
namespace {

using fair::Alarm;
using fair::Scan;

constexpr size_t kExcerptBytes = 60;
// Not-scanned spans named in a closing line; more are counted.
constexpr size_t kSpansNamed = 10;

std::string facesText(const fair::Faces& f) {
  return std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]);
}

// The faces index kAnimals directly, so each must be a valid index into it.
std::string animalsText(const fair::Faces& f) {
  return std::string(fair::kAnimals[size_t(f[0])]) + " " + fair::kAnimals[size_t(f[1])] + " " +
         fair::kAnimals[size_t(f[2])];
}

std::string times(int n) { return n == 1 ? "once" : std::to_string(n) + " times"; }

std::string reason(const Scan& s, Alarm a) {
  const int k = s.text.round;
  switch (a) {
    case Alarm::otherCommitment:
      return "its commitment C=" + s.text.commitment + " is not the one recorded from the table's QR text";
    case Alarm::beyondLength:
      return "round " + std::to_string(k) + " is past the length of the recorded chain";
    // Round k's seed is k hashes away from the commitment, so round 3's seed is hashed three
    // times.
    case Alarm::offCommitment:
      return k == 1 ? "the SHA-256 of its seed is not the recorded commitment"
                    : "its seed hashed " + times(k) + " does not give the recorded commitment";
    case Alarm::offLastRound:
      // Only the distance to the linked round is hashed: round 5 linked to round 2 takes three
      // hashes to reach round 2's seed.
      return "its seed hashed " + times(k - s.linkedTo) + " does not give the seed of round " +
             std::to_string(s.linkedTo) + ", the last verified round before it";
    case Alarm::facesDoNotFollow:
      return "faces " + facesText(s.text.faces) + " do not follow from its seed, player seed and round number (" +
             facesText(s.due) + " do)";
    case Alarm::otherScanBefore:
      return "round " + std::to_string(k) + " was scanned before with another seed, player seed or faces";
  }
  return "";
}

std::string closingLine(const fair::WatchedTable& t) {
  const int alarms = t.alarmScans();
  const int verified = t.verifiedRounds();
  std::string line = "table " + t.code() + ": " + std::to_string(verified) + (verified == 1 ? " round" : " rounds") +
                     " verified, " +
                     std::to_string(alarms) + (alarms == 1 ? " alarm" : " alarms");
  std::vector<std::string> spans;
  int missed = 0;
  for (const fair::RoundRow& r : t.rounds()) {
    if (r.state != fair::RoundState::notScanned) continue;
    // A row covers a span of rounds with both ends included, so 4..6 adds 3. Spans that are not
    // named below still count here.
    missed += r.last - r.first + 1;
    if (spans.size() < kSpansNamed)
      spans.push_back(std::to_string(r.first) + (r.last > r.first ? ".." + std::to_string(r.last) : ""));
    else if (spans.size() == kSpansNamed)
      spans.push_back("...");
  }
  if (missed == 0) return line;
  line += ", " + std::to_string(missed) + " not scanned:";
  for (size_t i = 0; i < spans.size(); ++i) line += (i ? ", " : " ") + spans[i];
  return line;
}

// The first text that cannot be fed, as the line for `err`; "" when all can.
std::string firstBadText(const std::vector<std::string>& texts) {
  for (size_t i = 0; i < texts.size(); ++i) {
    const fair::QrRead r = fair::readQrText(texts[i]);
    const std::string which = "text " + std::to_string(i + 1) + " (\"" + excerpt(texts[i], kExcerptBytes) + "\")";
    if (r.kind == fair::QrRead::Kind::bad) return "baucua: verify: " + which + " is no QR text of ours: " + r.problem;
    // Only the first text has to be a table's; a later table text passes and is fed in its turn.
    if (i == 0 && r.kind != fair::QrRead::Kind::table)
      return "baucua: verify: " + which +
             " is a round's; give the table's QR text (BAUCUA1 TABLE ...) first, then the rounds' in the order scanned";
  }
  // Comes after the loop, so an unreadable text is reported ahead of there being too many. An
  // empty list passes every check, and verifyQrTexts then prints nothing and returns 0.
  if (texts.size() > fair::Watch::kMaxScans)
    return "baucua: verify: at most " + std::to_string(fair::Watch::kMaxScans) + " texts at once";
  return "";
}

}  // namespace

std::string scanLine(const Scan& s) {
  std::string line = "round " + std::to_string(s.text.round) + ": ";
  if (s.verified()) return line + "verified: " + animalsText(s.text.faces);
  line += "ALARM: ";
  // A scan can carry several alarms at once, and each gives its reason in the order they are
  // stored.
  for (size_t i = 0; i < s.alarms.size(); ++i) line += (i ? "; " : "") + reason(s, s.alarms[i]);
  return line;
}

int verifyQrTexts(const std::vector<std::string>& texts, std::ostream& out, std::ostream& err) {
  if (const std::string bad = firstBadText(texts); !bad.empty()) {
    err << bad << "\n";
    return 2;
  }
  fair::Watch watch;
  bool alarm = false;
  for (const std::string& text : texts) {
    const fair::Watch::Fed fed = watch.feed(text);
    // Can be dereferenced because firstBadText made sure that the first text fed is a table's.
    const fair::WatchedTable& t = *watch.current();
    using Kind = fair::Watch::Fed::Kind;
    if (fed.kind == Kind::newTable || fed.kind == Kind::sameTable) {
      out << "table " << t.code() << ": " << (fed.kind == Kind::newTable ? "recorded" : "watched again")
          << ": commitment " << t.recorded().commitment << ", " << t.recorded().length << " rounds, from round "
          << t.recorded().next << "\n";
    } else {
      // For a repeat this is also how its verdict is found, so a repeated alarm is printed again
      // as an alarm.
      const Scan& s = t.scans()[size_t(fed.scan)];
      alarm = alarm || !s.verified();
      out << scanLine(s) << (fed.kind == Kind::repeat ? " (scanned before)" : "") << "\n";
    }
  }
  for (const fair::WatchedTable& t : watch.tables()) out << closingLine(t) << "\n";
  return alarm ? 1 : 0;
}

}  // namespace baucua::app
