// Bau Cua app: scripts of timed button presses, for the headless runner and
// the window's --script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace baucua::app {

// The latest time a script may press at, and the longest a run may last:
// one day of world time.
inline constexpr double kMaxScriptSeconds = 86400;

struct ScriptEvent {
  double time = 0;     // seconds of virtual time from the start of the run
  std::string button;  // the control's name: "play", "sound", "back", ...
  int line = 0;        // 1-based line in the script, for messages
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order
  std::string error;                // empty when the text parsed
};

// One event a line, "TIME press BUTTON"; '#' starts a comment and blank lines
// are skipped. TIME is a decimal number of seconds, 0 to kMaxScriptSeconds.
Script parseScript(std::string_view text);

// Reads and parses a file; a file that cannot be read is an error.
Script loadScript(const std::string& path);

}  // namespace baucua::app
