/*
 * Checks journals line by line and reports what does not follow. verifyJournals passes the files
 * in order through readJournal to one Verifier, so a table begun in one file goes on in the next.
 * A line goes through prescan, the JSON parser and Verifier::line, where Fields reads typed values
 * or throws FormatError. A line that is not in the journal format ends the run with status 2,
 * except a cut-off line at the very end, which is skipped with a warning. Findings about the
 * content are counted in problems_ while reading goes on, and lead to status 1.
 */
#include "fair/verify.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/read_file.h"
#include "fair/chain.h"
#include "fair/encoding.h"
#include "fair/verify_room.h"

namespace baucua::fair {
namespace {

using nlohmann::json;

// A line that is not a journal line (exit status 2).
struct FormatError {
  std::string what;
};

// A whole number that fits in 64-bit signed (nlohmann keeps 2^63..2^64-1
// as unsigned, which would read back negative).
bool isWhole(const json& v) {
  // is_number_integer() is true for unsigned values as well, hence the second test:
  // 9223372036854775807 passes and 9223372036854775808 does not.
  return v.is_number_integer() && (!v.is_number_unsigned() || v.get<std::uint64_t>() <= std::uint64_t(INT64_MAX));
}

// Typed access to the fields of one journal line. A field of the wrong type throws FormatError,
// and so does an absent one, except those read by room() and flag(), which may be left out. Only a
// reference is held, so the json must outlive this object.
class Fields {
 public:
  explicit Fields(const json& j) : j_(j) {}

  const json& get(const char* name) const {
    // Must come before the lookup: operator[] on a const json requires the key to exist.
    if (!j_.contains(name)) throw FormatError{std::string("missing field \"") + name + "\""};
    return j_[name];
  }
  std::string text(const char* name) const {
    const json& v = get(name);
    if (!v.is_string()) bad(name, "a string");
    return v.get<std::string>();
  }
  std::int64_t whole(const char* name) const {
    const json& v = get(name);
    if (!isWhole(v)) bad(name, "a whole number");
    return v.get<std::int64_t>();
  }
  Digest hex(const char* name) const {
    const auto d = parseHex(text(name));
    if (!d) bad(name, "64 lowercase hex digits");
    return *d;
  }
  Faces faces() const {
    const json& v = get("faces");
    if (!v.is_array() || v.size() != 3) bad("faces", "a list of 3 whole numbers");
    Faces f{};
    for (size_t i = 0; i < 3; ++i) {
      if (!isWhole(v[i])) bad("faces", "a list of 3 whole numbers");
      // The range is tested on 64 bits, before narrowing: 4294967299 cast straight to a 32-bit int
      // would turn into the valid face 3.
      const std::int64_t x = v[i].get<std::int64_t>();
      f[i] = x < 0 || x > 5 ? -1 : int(x);  // -1: no face, so it cannot follow
    }
    return f;
  }
  std::vector<std::string> animals() const {
    const json& v = get("animals");
    if (!v.is_array() || v.size() != 3) bad("animals", "a list of 3 names");
    std::vector<std::string> a;
    for (const json& n : v) {
      if (!n.is_string()) bad("animals", "a list of 3 names");
      a.push_back(n.get<std::string>());
    }
    return a;
  }
  // "contributions" and "missing", when the line has them.
  RoomRound room() const {
    RoomRound r;
    const char* contributions = "a list of objects, each with \"commitment\" and \"seed\" of 64 lowercase hex digits";
    if (j_.contains("contributions")) {
      if (!j_["contributions"].is_array()) bad("contributions", contributions);
      for (const json& c : j_["contributions"]) {
        // Testing is_object() and contains() first lets an entry such as 5, or one without the
        // key, end in the same message as malformed hex.
        const auto g = c.is_object() && c.contains("commitment") ? hexOf(c["commitment"]) : std::nullopt;
        const auto s = c.is_object() && c.contains("seed") ? hexOf(c["seed"]) : std::nullopt;
        if (!g || !s) bad("contributions", contributions);
        r.contributions.push_back({*g, *s});
      }
    }
    const char* missing = "a list of commitments of 64 lowercase hex digits";
    if (j_.contains("missing")) {
      if (!j_["missing"].is_array()) bad("missing", missing);
      for (const json& m : j_["missing"]) {
        const auto g = hexOf(m);
        if (!g) bad("missing", missing);
        r.missing.push_back(*g);
      }
    }
    return r;
  }
  bool flag(const char* name) const {
    if (!j_.contains(name)) return false;
    if (!j_[name].is_boolean()) bad(name, "true or false");
    return j_[name].get<bool>();
  }

 private:
  static std::optional<Digest> hexOf(const json& v) {
    return v.is_string() ? parseHex(v.get<std::string>()) : std::nullopt;
  }
  // Being noreturn, it lets the callers use the value right after their check, as hex() does when
  // it dereferences d.
  [[noreturn]] static void bad(const char* name, const char* what) {
    throw FormatError{std::string("field \"") + name + "\" must be " + what};
  }
  const json& j_;
};

std::string facesText(const Faces& f) {
  return std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]);
}

// Indexes three names without a check; Fields::animals has already refused lists of another
// length.
std::string animalsText(const std::vector<std::string>& a) { return a[0] + " " + a[1] + " " + a[2]; }

std::string roundsText(long n) { return std::to_string(n) + (n == 1 ? " round" : " rounds"); }

// "line 7", or "journal.1.jsonl: line 7" when several files are read.
std::string placeText(const std::string& file, int line) {
  return (file.empty() ? "" : file + ": ") + "line " + std::to_string(line);
}

// Keeps what must last from line to line and file to file: the open table, the commitments seen,
// the guests' check and the number of problems. Call at() before each line(), because messages
// take their place from it, and finish() once after the last line, to print the tally of the table
// still open.
class Verifier {
 public:
  Verifier(std::span<const ExtraCheck> checks, std::ostream& out, std::ostream& err)
      : checks_(checks), out_(out), err_(err) {}

  // Where the next line is, for the messages: the file ("" when only one
  // is read) and the line number in it.
  void at(const std::string& file, int line) { file_ = file, line_ = line; }

  void line(const json& j) {
    if (!j.is_object()) throw FormatError{"not a journal line: a JSON object is needed"};
    const Fields f(j);
    // Tested before the event, so a line of another version is refused for its version and not for
    // fields this one does not know.
    if (f.whole("v") != 1) throw FormatError{"field \"v\" must be 1, the only journal version"};
    const std::string event = f.text("event");
    if (event == "table") return table(f);
    if (event == "round") return round(j, f);
    if (event == "join") return join(f);
    if (event == "leave") return leave(f);
    throw FormatError{"field \"event\" must be \"table\", \"round\", \"join\" or \"leave\", not \"" + event +
                      "\""};
  }

  int finish() {
    closeTable();
    return problems_ ? 1 : 0;
  }

  // One line on err, journal text made safe for a terminal.
  void say(const std::string& text) { err_ << shownText("baucua: " + text, 1000) << "\n"; }

 private:
  // The table whose rounds are being read, with its running tally of rounds.
  struct Open {
    std::string code;
    Digest commitment;
    std::int64_t next = 1;       // the round number due
    std::optional<Digest> prev;  // the seed of round next - 1 when it is on the chain
    int verified = 0, failed = 0;
  };

  void table(const Fields& f) {
    // Read for the type check alone; the values are not used.
    f.text("time"), f.text("scene");
    const Digest c = f.hex("commitment");
    if (f.whole("length") != Chain::kLength)
      throw FormatError{"field \"length\" must be " + std::to_string(Chain::kLength) + ", the length of every chain"};
    // Comes after the fields have been read, so a malformed table line throws before the open
    // table is closed.
    closeTable();
    // prev starts as the commitment itself: the seed of round 1 hashed once must give it, so round
    // 1 links just as later rounds do.
    table_ = Open{tableCode(toHex(c)), c, 1, c, 0, 0};
    room_.table(toHex(c));
    const std::string here = placeText(file_, line_);
    // When the commitment is known already, emplace leaves the entry alone, so each reuse is
    // reported against the first place. The new table stays open and its rounds are still checked.
    const auto [seen, isNew] = commitments_.emplace(c, here);
    if (!isNew) {
      say(here + ": table " + table_->code + ": its commitment is that of the table at " + seen->second +
          "; a chain serves one table only");
      ++problems_;
    }
  }

  void join(const Fields& f) {
    f.text("time"), f.text("name");
    const Digest g = f.hex("commitment");
    std::vector<std::string> problems;
    room_.join(g, table_.has_value(), placeText(file_, line_), problems);
    reportGuest(problems);
  }

  void leave(const Fields& f) {
    f.text("time");
    const Digest g = f.hex("commitment");
    const std::string reason = f.text("reason");
    if (reason != "left" && reason != "missing reveal")
      throw FormatError{"field \"reason\" must be \"left\" or \"missing reveal\""};
    std::vector<std::string> problems;
    room_.leave(g, placeText(file_, line_), problems);
    reportGuest(problems);
  }

  // Reads every field before judging any, so a malformed line leaves the state as it was. The
  // checks then add to one list of problems, which report() prints and counts at the end.
  void round(const json& j, const Fields& f) {
    f.text("time");
    const std::int64_t k = f.whole("round");
    const Digest seed = f.hex("seed");
    const std::string p = f.text("player_seed");
    const Faces faces = f.faces();
    const std::vector<std::string> animals = f.animals();
    f.flag("abandoned");
    const RoomRound room = f.room();
    // With no table open, report() counts the problem but adds to no table's tally.
    if (!table_) return report(k, {"comes before any table line, so no commitment fixes it"});

    std::vector<std::string> problems;
    const bool inRange = k >= 1 && k <= Chain::kLength;
    if (!inRange) problems.push_back("the round number is outside 1.." + std::to_string(Chain::kLength));
    // With round 4 due, k = 5 gives "round 4 is missing" and k = 6 gives "rounds 4..5 are
    // missing".
    if (k > table_->next)
      problems.push_back((k - 1 == table_->next ? "round " + std::to_string(table_->next) + " is missing"
                                                : "rounds " + std::to_string(table_->next) + ".." +
                                                      std::to_string(k - 1) + " are missing") +
                         " (a gap)");
    if (k < table_->next)
      problems.push_back("round " + std::to_string(table_->next) + " was due; this round number repeats or goes back");
    // Leaves next and prev untouched, so the following line is measured against the same due
    // round. Past this point k fits in an int.
    if (!inRange) return report(k, problems);  // no chain to check it against
    const bool onChain = checkChain(seed, int(k), problems);
    room_.round(room, int(k), p, placeText(file_, line_), problems);
    const Faces due = checkOutcome(seed, p, int(k), faces, animals, problems);
    // The extra checks get the faces that follow from the seed, not those the line claims.
    for (const ExtraCheck& check : checks_) check(j, due, problems);
    // Goes on from the number found, even after a gap or a repeat, so one break in the numbering
    // is not reported again at each later round.
    table_->next = k + 1;
    // A seed off the chain is nothing to link to; without prev, the next round is hashed all the
    // way to the commitment.
    table_->prev = onChain ? std::optional<Digest>(seed) : std::nullopt;
    report(k, problems);
  }

  // Whether the seed of round k (1..length) is on the table's chain; when
  // it is not, says so in problems.
  bool checkChain(const Digest& seed, int k, std::vector<std::string>& problems) const {
    // Linked to the seed revealed before it means on the chain; hashing k
    // times is needed only when there is no such seed to link to.
    const bool linkable = k == table_->next && table_->prev;
    // With the seed of round 4 at hand, round 5 needs one hash instead of five. The full hashing
    // also runs when the link fails, so the message below can say that neither matched.
    if ((linkable && sha256(seed) == *table_->prev) || hashTimes(seed, k) == table_->commitment) return true;
    problems.push_back(k == 1 ? "the SHA-256 of its seed is not the table's commitment"
                              : "its seed hashed " + std::to_string(k) + " times does not give the table's commitment" +
                                    (linkable ? ", nor once the seed of round " + std::to_string(k - 1) : ""));
    return false;
  }

  // The faces that follow from the seed, player seed and round number k;
  // what the line says that differs goes into problems.
  static Faces checkOutcome(const Digest& seed, const std::string& p, int k, const Faces& faces,
                            const std::vector<std::string>& animals, std::vector<std::string>& problems) {
    const Faces due = deriveFaces(seed, p, k);
    // A face read as -1 differs from every due face, so an out-of-range number is reported here.
    if (faces != due)
      problems.push_back("faces " + facesText(faces) + " do not follow from its seed, player seed and round number (" +
                         facesText(due) + " do)");
    // Looked up through due, whose values are 0..5; faces may hold -1 and must not index kAnimals.
    const std::vector<std::string> dueAnimals{kAnimals[size_t(due[0])], kAnimals[size_t(due[1])],
                                              kAnimals[size_t(due[2])]};
    if (animals != dueAnimals)
      problems.push_back("animals " + animalsText(animals) + " are not those of the faces that follow (" +
                         animalsText(dueAnimals) + ")");
    // The JSON parser refuses strings that are not valid UTF-8, which leaves the length as the
    // reason to name.
    if (playerSeedProblem(p) != "") problems.push_back("its player seed is longer than 64 bytes");
    return due;
  }

  // Every problem adds to problems_, but the round counts once as failed: a round with three
  // problems adds 3 there and 1 to the table's tally.
  void report(std::int64_t k, const std::vector<std::string>& problems) {
    for (const std::string& p : problems) say(placeText(file_, line_) + ": round " + std::to_string(k) + ": " + p);
    problems_ += int(problems.size());
    if (!table_) return;
    if (problems.empty()) ++table_->verified;
    else ++table_->failed;
  }

  // The problems of a join or leave line, which belongs to no round.
  void reportGuest(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) say(placeText(file_, line_) + ": " + p);
    problems_ += int(problems.size());
  }

  // Does nothing when no table is open, so table() and finish() can call it without asking.
  void closeTable() {
    if (!table_) return;
    out_ << "table " << table_->code << ": " << roundsText(table_->verified) << " verified";
    if (table_->failed) out_ << ", " << table_->failed << " do not follow";
    out_ << "\n";
    table_.reset();
  }

  std::span<const ExtraCheck> checks_;
  std::ostream& out_;
  std::ostream& err_;
  std::string file_;
  int line_ = 0;
  std::optional<Open> table_;
  std::map<Digest, std::string> commitments_;  // where each table line so far stood
  RoomCheck room_;
  // Findings over all files, including those that belong to no table; a single one makes finish()
  // return 1.
  int problems_ = 0;
};

// Why text cannot be a journal line before it is parsed ("" when it may
// be): a byte-order mark (the game writes none) or nesting past kMaxDepth
// (strings skipped).
std::string prescan(const std::string& text) {
  if (text.starts_with("\xEF\xBB\xBF")) return "it starts with a byte-order mark";
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      // A backslash covers just the character after it, so an escaped quote does not end the
      // string and a bracket behind it is not counted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return "it is nested deeper than " + std::to_string(kMaxDepth) + " levels";
    } else if (c == ']' || c == '}') {
      // Unmatched closing brackets can take the count below zero; the parser then refuses the
      // line.
      --depth;
    }
  }
  return "";
}

// Feeds every line of one file to v. Returns false, having said why, when
// the file is not a journal.
bool readJournal(const std::filesystem::path& path, const std::string& shown, bool last, Verifier& v) {
  engine::LineReader in(path.string(), kMaxLineBytes);
  const std::string cannot = "cannot read " + path.string() + " (";
  const std::string fix = "); give the path of a journal (.jsonl) file";
  if (!in.isOpen()) return v.say(cannot + in.why() + fix), false;
  std::string text;
  for (int n = 1;; ++n) {
    // Set before the line is read, so whatever is said about it names the right place.
    v.at(shown, n);
    const engine::LineReader::Got got = in.next(text);
    if (got == engine::LineReader::Got::End) {
      // No line at all is an error, while an end after at least one line is the normal way out.
      if (n == 1) v.say(path.string() + " is empty, not a journal");
      return n > 1;
    }
    if (got == engine::LineReader::Got::Failed) return v.say(cannot + in.why() + fix), false;
    if (got == engine::LineReader::Got::TooLong)
      return v.say(placeText(shown, n) + ": not a journal line: longer than " + std::to_string(kMaxLineBytes >> 20) +
                   " MB"),
             false;
    std::string why = prescan(text);
    // The false turns parser exceptions off: a failure comes back as a discarded value, tested
    // next.
    const json j = why.empty() ? json::parse(std::string_view(text), nullptr, false) : json();
    if (why.empty() && j.is_discarded()) why = "not valid JSON";
    // Only the last line of the last file is excused, and only when it does not parse. The same
    // damage elsewhere, or a line that parses but lacks a field, is an error.
    if (!why.empty() && got == engine::LineReader::Got::Last && last) {
      v.say("warning: " + placeText(shown, n) +
            " is cut short (the journal ends inside it, as after a crash); skipped");
      return true;
    }
    try {
      // Thrown inside the try so that unparsable lines and wrong fields get their place added by
      // the same handler.
      if (!why.empty()) throw FormatError{"not a journal line: " + why};
      v.line(j);
    } catch (const FormatError& e) {
      return v.say(placeText(shown, n) + ": " + e.what), false;
    }
    if (got == engine::LineReader::Got::Last) return true;
  }
}

}  // namespace

int verifyJournals(std::span<const std::filesystem::path> files, std::span<const ExtraCheck> checks,
                   std::ostream& out, std::ostream& err) {
  Verifier v(checks, out, err);
  // Status 2 leaves at once, without finish(), so the tally of a table still open is not printed.
  for (size_t i = 0; i < files.size(); ++i)
    if (!readJournal(files[i], files.size() > 1 ? files[i].string() : "", i + 1 == files.size(), v)) return 2;
  const int status = v.finish();
  // Buffered output may fail only when flushed, so this follows finish(), which writes the last
  // tally. A failure gives 1 even when no problem was found.
  if (!out.flush()) {
    v.say("cannot write the verdict to standard output (a full disk or a closed pipe?); "
          "send it where it can be written");
    return 1;
  }
  return status;
}

}  // namespace baucua::fair
