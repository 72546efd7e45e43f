/*
 * Turns script text into a time-ordered list of events, or into one error naming the line at
 * fault. Each line is split into words, matched with its command, and checked for word count, time
 * and the command's own rules, so a bad line is found before a run starts. Parsing stops at the
 * first error and leaves the events read so far in place, so callers must look at the error first.
 */
#include "app/script/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/script/excerpt.h"
#include "app/script/script_commands.h"
#include "engine/read_file.h"

namespace baucua::app {
namespace {

// The words are views into s and are valid only as long as its text is.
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
  // strtod also takes hex floats and "infinity"; a script time is a plain decimal.
  if (text.empty() || text.size() > 64 || text.find_first_not_of("0123456789.+eE-") != std::string_view::npos)
    return false;
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // The end test refuses leftovers such as "1.2.3", errno catches an overflow such as "1e999", and
  // the sign test refuses "-1".
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

// The text after the first two words of a line ("TIME VERB "), one blank
// dropped: what a text command takes as written, trailing blanks included.
std::string_view afterVerb(std::string_view line) {
  // For "5 seed  A#1", with two blanks after the verb, the result is " A#1": one blank is dropped
  // and the other belongs to the text.
  size_t i = 0;
  for (int word = 0; word < 2; ++word) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  if (i < line.size()) ++i;
  return line.substr(std::min(i, line.size()));
}

// One line; false with `error` set when it does not parse.
bool parseLine(std::string_view raw, int number, Script& script) {
  while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  // The command is looked up in the uncut line, because it decides whether '#' cuts the line at
  // all.
  const auto all = words(raw);
  const ScriptCommand* command = all.size() >= 2 ? findScriptCommand(all[1]) : nullptr;
  std::string_view line = raw;
  if (!(command && command->restIsText))
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  const auto w = words(line);
  if (w.empty()) return true;
  // Keeps the trailing blanks that the next step takes off raw, since afterVerb must hand them on.
  const std::string_view text = raw;
  while (!raw.empty() && raw.back() == ' ') raw.remove_suffix(1);  // for messages
  const std::string where = "script line " + std::to_string(number);
  ScriptEvent e;
  e.line = number;
  // Can be -1: "5# rebet" finds its command but is cut to "5". That is below even a minimum of 0,
  // so w[1] is not read for such a line.
  const int given = int(w.size()) - 2;
  if (!command || given < command->minWords || (command->maxWords >= 0 && given > command->maxWords)) {
    script.error = where + " is not " + (command ? std::string("\"") + command->form + "\"" : "one of " + scriptForms()) +
                   ": " + excerpt(raw);
  } else if (!parseTime(w[0], e.time)) {
    script.error = where + " has a time that is not a non-negative number of seconds: " + excerpt(raw);
  } else if (e.time > kMaxScriptSeconds) {
    script.error = where + " has a time past the most a run may last (" + std::to_string(int(kMaxScriptSeconds)) +
                   " s): " + excerpt(raw);
  } else {
    e.verb = std::string(w[1]);
    for (size_t k = 2; k < w.size(); ++k) e.args.emplace_back(w[k]);
    e.rest = std::string(command->restIsText ? afterVerb(text) : std::string_view());
    if (const std::string bad = command->check ? command->check(e) : std::string(); !bad.empty()) {
      script.error = where + ": " + bad;
      return false;
    }
    script.events.push_back(std::move(e));
    return true;
  }
  return false;
}

}  // namespace

std::string scriptSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

Script parseScript(std::string_view text) {
  Script script;
  int number = 0;
  // The bound includes text.size(), so an empty text or one ending in a newline gives a last empty
  // line, which adds no event. After the last line start is size + 1 and the loop ends.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (!parseLine(text.substr(start, end - start), ++number, script)) return script;
    start = end + 1;
  }
  // The sort is stable so that events at the same time act in the order they are written.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

Script loadScript(const std::string& path) {
  std::string text, why;
  if (!engine::readRegularFile(path, kMaxScriptBytes, text, why)) {
    Script s;
    s.error = "cannot read script file " + excerpt(path) + ": " + why;
    return s;
  }
  return parseScript(text);
}

}  // namespace baucua::app
