#include "fair/verify.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bet_board/round_json.h"
#include "fair/encoding.h"
#include "fair/round.h"

namespace baucua::fair {
namespace {

using nlohmann::json;

struct FormatError {
  int line;
  std::string what;
};

class Fields {
 public:
  Fields(const json& j, int line) : j_(j), line_(line) {}

  const json& get(const char* name) const {
    if (!j_.contains(name)) throw FormatError{line_, std::string("missing field \"") + name + "\""};
    return j_[name];
  }
  std::string text(const char* name) const {
    const json& v = get(name);
    if (!v.is_string()) bad(name, "a string");
    return v.get<std::string>();
  }
  long whole(const char* name) const {
    const json& v = get(name);
    if (!v.is_number_integer()) bad(name, "a whole number");
    return v.get<long>();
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
      if (!v[i].is_number_integer()) bad("faces", "a list of 3 whole numbers");
      const long x = v[i].get<long>();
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
  bool flag(const char* name) const {
    if (!j_.contains(name)) return false;
    if (!j_[name].is_boolean()) bad(name, "true or false");
    return j_[name].get<bool>();
  }

 private:
  [[noreturn]] void bad(const char* name, const char* what) const {
    throw FormatError{line_, std::string("field \"") + name + "\" must be " + what};
  }
  const json& j_;
  int line_;
};

std::string facesText(const Faces& f) {
  return std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]);
}

std::string animalsText(const std::vector<std::string>& a) { return a[0] + " " + a[1] + " " + a[2]; }

// Checks of the optional members a round line may carry beyond the outcome,
// against the faces that follow from the chain: the stakes of a bet board
// ("bets") and what they paid ("payouts"), which come together. Each
// problem found is appended to problems.
void checkRoundExtras(const json& line, const Faces& faces, std::vector<std::string>& problems) {
  const bool bets = line.contains("bets"), payouts = line.contains("payouts");
  if (!bets && !payouts) return;
  if (bets != payouts) {
    problems.push_back(std::string("it has \"") + (bets ? "bets" : "payouts") + "\" without \"" +
                       (bets ? "payouts" : "bets") + "\"");
    return;
  }
  if (const std::string why = bets::checkPayouts(line["bets"], faces, line["payouts"]); !why.empty())
    problems.push_back("its payouts do not follow from its bets and faces: " + why);
}

class Verifier {
 public:
  // Bounds the hashing a forged table line can ask for.
  static constexpr long kMaxLength = 1'000'000;

  Verifier(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  void line(const json& j, int n) {
    if (!j.is_object()) throw FormatError{n, "not a journal line: a JSON object is needed"};
    const Fields f(j, n);
    if (f.whole("v") != 1) throw FormatError{n, "field \"v\" must be 1, the only journal version"};
    const std::string event = f.text("event");
    if (event == "table") return table(f);
    if (event == "round") return round(j, f, n);
    throw FormatError{n, "field \"event\" must be \"table\" or \"round\", not \"" + event + "\""};
  }

  int finish() {
    closeTable();
    return problems_ ? 1 : 0;
  }

 private:
  struct Open {
    std::string code;
    Digest commitment;
    long length;
    long next = 1;                 // the round number due
    std::optional<Digest> prev;    // the seed of round next - 1 when it is on the chain
    int verified = 0, failed = 0;
  };

  void table(const Fields& f) {
    f.text("time"), f.text("scene");
    const Digest c = f.hex("commitment");
    const long length = f.whole("length");
    if (length < 1 || length > kMaxLength) throw FormatError{0, "field \"length\" must be 1.." + std::to_string(kMaxLength)};
    closeTable();
    table_ = Open{tableCode(toHex(c)), c, length, 1, c, 0, 0};
  }

  void round(const json& j, const Fields& f, int n) {
    f.text("time");
    const long k = f.whole("round");
    const Digest seed = f.hex("seed");
    const std::string p = f.text("player_seed");
    const Faces faces = f.faces();
    const std::vector<std::string> animals = f.animals();
    f.flag("abandoned");
    if (!table_) return report(n, k, {"comes before any table line, so no commitment fixes it"});

    std::vector<std::string> problems;
    const bool inRange = k >= 1 && k <= table_->length;
    if (!inRange) problems.push_back("the round number is outside 1.." + std::to_string(table_->length));
    if (k > table_->next)
      problems.push_back((k - 1 == table_->next ? "round " + std::to_string(table_->next) + " is missing"
                                                : "rounds " + std::to_string(table_->next) + ".." +
                                                      std::to_string(k - 1) + " are missing") +
                         " (a gap)");
    if (k < table_->next)
      problems.push_back("round " + std::to_string(table_->next) + " was due; this round number repeats or goes back");
    bool onChain = false;
    if (inRange) {
      // Linked to the seed revealed before it means on the chain; hashing k
      // times is needed only when there is no such seed to link to.
      const bool linked = k == table_->next && table_->prev && sha256(seed) == *table_->prev;
      onChain = linked || hashTimes(seed, int(k)) == table_->commitment;
      if (!onChain)
        problems.push_back(k == 1 ? "the SHA-256 of its seed is not the table's commitment"
                                  : "its seed hashed " + std::to_string(k) +
                                        " times does not give the table's commitment" +
                                        (k == table_->next && table_->prev ? ", nor once the seed of round " +
                                                                                 std::to_string(k - 1)
                                                                           : std::string()));
    }

    const Faces due = deriveFaces(seed, p, int(k));
    if (faces != due)
      problems.push_back("faces " + facesText(faces) + " do not follow from its seed, player seed and round number (" +
                         facesText(due) + " do)");
    const std::vector<std::string> dueAnimals{kAnimals[size_t(due[0])], kAnimals[size_t(due[1])],
                                              kAnimals[size_t(due[2])]};
    if (animals != dueAnimals)
      problems.push_back("animals " + animalsText(animals) + " are not those of the faces that follow (" +
                         animalsText(dueAnimals) + ")");
    if (playerSeedProblem(p) != "") problems.push_back("its player seed is longer than 64 bytes");
    checkRoundExtras(j, due, problems);

    if (inRange) {
      table_->next = k + 1;
      table_->prev = onChain ? std::optional<Digest>(seed) : std::nullopt;
    }
    report(n, k, problems);
  }

  void report(int n, long k, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
      err_ << "baucua: line " << n << ": round " << k << ": " << p << "\n";
    problems_ += int(problems.size());
    if (!table_) return;
    if (problems.empty()) ++table_->verified;
    else ++table_->failed;
  }

  void closeTable() {
    if (!table_) return;
    out_ << "table " << table_->code << ": " << table_->verified << " rounds verified";
    if (table_->failed) out_ << ", " << table_->failed << " do not follow";
    out_ << "\n";
    table_.reset();
  }

  std::ostream& out_;
  std::ostream& err_;
  std::optional<Open> table_;
  int problems_ = 0;
};

// The lines of text, and whether the last one lacks its newline.
std::vector<std::string> splitLines(const std::string& text, bool& lastCut) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  lastCut = !text.empty() && text.back() != '\n';
  return lines;
}

}  // namespace

int verifyJournal(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << "baucua: cannot read " << file.string() << "; give the path of a journal (.jsonl) file\n";
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool lastCut = false;
  const std::vector<std::string> lines = splitLines(text, lastCut);
  if (lines.empty()) {
    err << "baucua: " << file.string() << " is empty, not a journal\n";
    return 2;
  }
  Verifier v(out, err);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int n = int(i) + 1;
    json j = json::parse(lines[i], nullptr, false);
    if (j.is_discarded() && lastCut && i + 1 == lines.size()) {
      err << "baucua: warning: line " << n << " is cut short (the journal ends inside it, as after a crash); skipped\n";
      continue;
    }
    try {
      if (j.is_discarded()) throw FormatError{n, "not a journal line: not valid JSON"};
      v.line(j, n);
    } catch (const FormatError& e) {
      err << "baucua: line " << (e.line ? e.line : n) << ": " << e.what << "\n";
      return 2;
    }
  }
  return v.finish();
}

}  // namespace baucua::fair
