// Bau Cua app: scripts of timed commands (button presses and the like), for
// the headless runner and the window's --script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace baucua::app {

// The latest time a script may act at, and the longest a run may last:
// one day of world time.
inline constexpr double kMaxScriptSeconds = 86400;
// The largest script file read, bytes.
inline constexpr size_t kMaxScriptBytes = size_t(1) << 20;

struct ScriptEvent {
  double time = 0;                // seconds of virtual time from the start of the run
  std::string verb;               // "press", ... (app/script/script_commands.h)
  std::vector<std::string> args;  // the words after the verb
  std::string rest;               // the line after the verb and one blank, as written
  int line = 0;                   // 1-based line in the script, for messages
  // The control of a press: "play", "sound", "back", ...
  const std::string& button() const { return args.front(); }
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order
  std::string error;                // empty when the text parsed
};

// A script's time as messages name it: "%g" (2.5, 10, 0.125).
std::string scriptSeconds(double seconds);

// One command a line, "TIME VERB ARGS..." (see app/script/script_commands.h);
// '#' starts a comment (except in a command that takes the rest of its
// line as text) and blank lines are skipped. TIME is a decimal number of
// seconds, 0 to kMaxScriptSeconds.
Script parseScript(std::string_view text);

// Reads and parses a file; a file that cannot be read, or is not a regular
// file of at most kMaxScriptBytes, is an error.
Script loadScript(const std::string& path);

}  // namespace baucua::app
