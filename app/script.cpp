#include "app/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace baucua::app {
namespace {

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
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0) return false;
  // strtod also takes hex floats and "infinity"; a script time is a plain decimal.
  if (s.find_first_not_of("0123456789.+eE-") != std::string::npos) return false;
  out = v;
  return true;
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
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = words(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    double time = 0;
    std::string trimmed(raw);
    while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' ')) trimmed.pop_back();
    if (w.size() != 3 || w[1] != "press") {
      script.error = "script line " + std::to_string(number) + " is not \"TIME press BUTTON\": " + trimmed;
      return script;
    }
    if (!parseTime(w[0], time)) {
      script.error = "script line " + std::to_string(number) +
                     " has a time that is not a non-negative number of seconds: " + trimmed;
      return script;
    }
    script.events.push_back({time, std::string(w[2]), number});
    if (end == text.size()) break;
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

Script loadScript(const std::string& path) {
  std::error_code ec;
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
  text << in.rdbuf();
  if (in.bad()) {
    Script s;
    s.error = "cannot read script file " + path;
    return s;
  }
  return parseScript(text.str());
}

}  // namespace baucua::app
