/*
 * Writes the table's QR text and reads both kinds of QR text back into fields. readQrText checks
 * the prefix, splits the text at spaces and chooses a reader by the second word. Each reader then
 * pulls its fields through one FieldReader in the order they are written. The reader remembers
 * only the first problem, so the field code runs straight through without checking after each
 * step, and kind is settled at the end. The words are views into the caller's text, which must
 * outlive the reading.
 */
#include "fair/qr_text.h"

#include <optional>
#include <vector>

#include "fair/encoding.h"

namespace baucua::fair {
namespace {

constexpr const char* kRoundForm = "BAUCUA1 C=<64 hex> K=<round> S=<64 hex> P=<base64url> F=<3 faces>";
constexpr const char* kTableForm = "BAUCUA1 TABLE C=<64 hex> L=<length> K=<next round>";

// The words of text between single spaces ("a  b" has an empty word).
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> w;
  for (size_t at = 0;;) {
    // Empty words are kept on purpose: a doubled or trailing space then fails as a missing field
    // or as something after the last one.
    const size_t space = text.find(' ', at);
    w.push_back(text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at));
    if (space == std::string_view::npos) return w;
    at = space + 1;
  }
}

// 1..most in decimal without leading zeros or sign; nullopt otherwise.
std::optional<int> wholeNumber(std::string_view digits, int most) {
  // At most nine digits, so v cannot overflow even a 32-bit long before it is compared with most.
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return std::nullopt;
  long v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > most) return std::nullopt;
  return int(v);
}

// Reads fields "NAME=value" in a fixed order; the first problem stops it.
class FieldReader {
 public:
  // first is the index of the first field, past the words that name the format.
  FieldReader(std::vector<std::string_view> words, size_t first) : words_(std::move(words)), at_(first) {}

  std::string_view value(const char* name) {
    // After a problem every later read gives an empty value and moves no further, so the message
    // still names the first bad field.
    if (!problem.empty()) return {};
    const std::string key = std::string(name) + "=";
    // at_ moves on only when the name matches, so a field out of order is reported as missing.
    if (at_ >= words_.size() || words_[at_].substr(0, key.size()) != key) {
      problem = "field " + key + " is missing where it belongs";
      return {};
    }
    return words_[at_++].substr(key.size());
  }
  std::string hex(const char* name) {
    const std::string_view v = value(name);
    // An empty value from an earlier failure does not parse either; testing problem first avoids
    // blaming this field for it.
    if (problem.empty() && !parseHex(v)) fail(name, "must be 64 lowercase hex digits");
    return std::string(v);
  }
  int whole(const char* name, int most, const char* what) {
    const std::string_view v = value(name);
    const std::optional<int> n = wholeNumber(v, most);
    if (problem.empty() && !n) fail(name, what);
    // 0 lies outside every accepted range and comes only with a problem set.
    return n.value_or(0);
  }
  void fail(const char* name, const std::string& what) {
    if (problem.empty()) problem = std::string("field ") + name + "= " + what;
  }
  // Called after the last field: nothing may follow it.
  void end(const char* form) {
    if (problem.empty() && at_ != words_.size()) problem = "something follows the last field";
    // Adds the expected form to whatever went wrong, so it must be called once, before problem is
    // copied out.
    if (!problem.empty()) problem += "; the form is " + std::string(form);
  }

  std::string problem;

 private:
  std::vector<std::string_view> words_;
  size_t at_;
};

QrRead readTable(std::vector<std::string_view> w) {
  // Starts at word 2, after "BAUCUA1" and "TABLE".
  FieldReader f(std::move(w), 2);
  QrRead r;
  r.table.commitment = f.hex("C");
  r.table.length = f.whole("L", kMaxQrLength, ("must be a length 1.." + std::to_string(kMaxQrLength)).c_str());
  // L has to be read before K, whose bound depends on it: L=1000 allows K up to 1001. If L failed,
  // the bound is 1, but the result is already bad.
  r.table.next = f.whole("K", r.table.length + 1, "must be a round number 1..L + 1, without leading zeros");
  f.end(kTableForm);
  r.problem = f.problem;
  // A bad result may still hold the fields read before the problem, so callers must look at kind
  // first.
  r.kind = r.problem.empty() ? QrRead::Kind::table : QrRead::Kind::bad;
  return r;
}

QrRead readRound(std::vector<std::string_view> w) {
  FieldReader f(std::move(w), 1);
  QrRead r;
  RoundText& t = r.round;
  t.commitment = f.hex("C");
  t.round = f.whole("K", kMaxQrLength,
                    ("must be a round number 1.." + std::to_string(kMaxQrLength) + ", without leading zeros").c_str());
  // hex() has already recorded a malformed seed; the fallback only fills the field of a result
  // that will be bad.
  t.seed = parseHex(f.hex("S")).value_or(Digest{});
  // The decoded bytes, not the base64 text, are checked and stored as the player seed.
  const std::optional<std::string> p = fromBase64Url(f.value("P"));
  if (!p) f.fail("P", "must be base64url without padding");
  else if (const std::string why = playerSeedProblem(*p); !why.empty()) f.fail("P", "is no player seed: " + why);
  else t.playerSeed = *p;
  const std::string_view faces = f.value("F");
  if (faces.size() != 3 || faces.find_first_not_of("012345") != std::string_view::npos)
    f.fail("F", "must be three faces, each a digit 0..5");
  else
    t.faces = {faces[0] - '0', faces[1] - '0', faces[2] - '0'};
  f.end(kRoundForm);
  r.problem = f.problem;
  r.kind = r.problem.empty() ? QrRead::Kind::round : QrRead::Kind::bad;
  return r;
}

}  // namespace

// Checks nothing: a length or round out of range is written as given, and readQrText would refuse
// it.
std::string tableQrText(std::string_view commitmentHex, int length, int next) {
  return "BAUCUA1 TABLE C=" + std::string(commitmentHex) + " L=" + std::to_string(length) +
         " K=" + std::to_string(next);
}

// substr stops at the end of text, so one shorter than the prefix simply compares unequal.
bool isQrText(std::string_view text) { return text.substr(0, kQrPrefix.size()) == kQrPrefix; }

QrRead readQrText(std::string_view text) {
  if (!isQrText(text)) {
    QrRead r;
    r.problem = std::string("it does not start with \"") + std::string(kQrPrefix) + "\", as a table's or round's QR text does";
    return r;
  }
  std::vector<std::string_view> w = words(text);
  // Whatever is not "TABLE" is read as a round. The bare prefix splits into "BAUCUA1" and an empty
  // word, so it is reported as a round lacking C=.
  return w.size() > 1 && w[1] == "TABLE" ? readTable(std::move(w)) : readRound(std::move(w));
}

}  // namespace baucua::fair
