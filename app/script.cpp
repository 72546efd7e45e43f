/*
 * Turns the text of a timed script into a list of events, or into one message about the first bad
 * line. parseScript() cuts the text into lines and words, parseEvent() reads what follows the
 * time, parseTime() reads the time itself, and the finished list is sorted by time. The words are
 * views into the caller's text; what an event keeps is copied out of them. loadScript() puts the
 * reading of a file in front of this.
 */
#include "app/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bet_board/animals.h"
#include "bet_board/player.h"

namespace baucua::app {
namespace {

// Splits at runs of whitespace, '\r' included, so a line with Windows endings gives the same
// words. No word is empty, which parseTime() relies on. The views point into s and are good only
// as long as its text lives.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool parseTime(std::string_view text, double& out) {
  const std::string s(text);
  char* end = nullptr;
  // strtod reports overflow through errno but leaves errno alone on success, so an old value has
  // to be cleared first.
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // The end test turns away trailing junk: "1.5s" stops at the 's'. "-1" fails on v < 0, while
  // "1e-3" passes as 0.001.
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return false;
  // strtod also takes hex floats and "infinity"; a script time is a plain decimal.
  if (s.find_first_not_of("0123456789.+eE-") != std::string::npos) return false;
  out = v;
  return true;
}

// Takes exactly one digit and makes it a 0-based seat: "3" gives 2, while "0", "7" and "12" fail
// and leave seat as it was.
bool parseSeat(std::string_view text, int& seat) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '6') return false;
  seat = text[0] - '1';
  return true;
}

// The event after the time; "" or what is wrong with it.
std::string parseEvent(const std::vector<std::string_view>& w, ScriptEvent& e) {
  using Kind = BoardAction::Kind;
  const std::string_view verb = w[1];
  const size_t args = w.size() - 2;
  if (verb == "press") {
    if (args != 1) return "is not \"TIME press BUTTON\"";
    e.button = std::string(w[2]);
    return "";
  }
  BoardAction a;
  if (verb == "rebet") {
    if (args != 0) return "is not \"TIME rebet\"";
    a.kind = Kind::Rebet;
  } else if (verb == "players") {
    if (args != 1 || !parseSeat(w[2], a.player)) return "is not \"TIME players N\" with N 1..6";
    a.kind = Kind::Players;
    // Here the number is a count, not a seat, so the step down in parseSeat() is undone: "players
    // 4" is read as 3 and kept as 4.
    a.player += 1;
  } else if (verb == "bet") {
    // w[3] and w[4] exist only when there are three arguments, so the count is tested before
    // either is read.
    const auto animal = args == 3 ? bets::parseAnimal(w[3]) : std::nullopt;
    const std::string amount = args == 3 ? std::string(w[4]) : "";
    // The digit and length tests stand before atoll, so it gets at most three digits and cannot
    // overflow or see a sign.
    if (args != 3 || !parseSeat(w[2], a.player) || !animal || amount.find_first_not_of("0123456789") != std::string::npos ||
        amount.size() > 3 || !bets::isChip(std::atoll(amount.c_str())))
      return "is not \"TIME bet PLAYER ANIMAL AMOUNT\" with PLAYER 1..6, ANIMAL Bau|Cua|Tom|Ca|Ga|Nai and AMOUNT "
             "10|20|50|100";
    a.kind = Kind::Bet;
    a.animal = *animal;
    a.amount = std::atoll(amount.c_str());
  } else if (verb == "undo" || verb == "clear" || verb == "topup") {
    if (args != 1 || !parseSeat(w[2], a.player)) return "is not \"TIME " + std::string(verb) + " PLAYER\" with PLAYER 1..6";
    a.kind = verb == "undo" ? Kind::Undo : verb == "clear" ? Kind::Clear : Kind::TopUp;
  } else {
    return "is not \"TIME press BUTTON\" nor a board line (players, bet, undo, clear, rebet, topup)";
  }
  e.board = a;
  return "";
}

}  // namespace

Script parseScript(std::string_view text) {
  Script script;
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++number;
    start = end + 1;
    const std::string_view raw = line;
    // The cut can fall inside a word: "2 press play#now" presses "play". The error message still
    // shows the comment, because it is built from raw.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = words(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    double time = 0;
    std::string trimmed(raw);
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' ')) trimmed.pop_back();
    ScriptEvent e;
    // The event is read before the time, so a line with both wrong is reported for its event. The
    // size test keeps parseEvent() from reading a missing w[1].
    const std::string wrong = w.size() < 2 ? "is not \"TIME press BUTTON\"" : parseEvent(w, e);
    if (!wrong.empty()) {
      // Parsing stops at the first bad line. Events read before it stay in the list unsorted, so
      // look at error before using them.
      script.error = "script line " + std::to_string(number) + " " + wrong + ": " + trimmed;
      return script;
    }
    if (!parseTime(w[0], time)) {
      script.error = "script line " + std::to_string(number) +
                     " has a time that is not a non-negative number of seconds: " + trimmed;
      return script;
    }
    e.time = time;
    e.line = number;
    script.events.push_back(std::move(e));
    if (end == text.size()) break;
  }
  // Stable, so events with the same time keep their order in the script: a bet written above a
  // press at 2 s still comes first.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

Script loadScript(const std::string& path) {
  std::error_code ec;
  // Some systems open a folder like a file and fail only on reading, so folders are sorted out
  // first for a clear message.
  if (std::filesystem::is_directory(path, ec)) {
    Script s;
    s.error = "cannot read script file " + path + ": it is a folder";
    return s;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Script s;
    s.error = "cannot read script file " + path + ": " + std::strerror(errno);
    return s;
  }
  std::ostringstream text;
  // An empty file puts nothing into the stream, so str() is "" and the result is a script with no
  // events and no error.
  text << in.rdbuf();
  if (in.bad()) {
    Script s;
    s.error = "cannot read script file " + path;
    return s;
  }
  return parseScript(text.str());
}

}  // namespace baucua::app
