// Bau Cua app: the headless runner. Plays a scene on a fixed time step with
// no window or sound, pressing buttons from a script, and prints the debug
// log and JSON dumps of the world.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/random.h"

namespace baucua::app {

// The longest run: one day of world time, and at most kMaxFrames frames.
inline constexpr double kMaxRunSeconds = 86400;
inline constexpr double kMaxFrames = 1e7;

struct RunOptions {
  std::string scene;
  std::string script;                // path; empty for none
  std::optional<double> seconds;     // default: 1 s after the last event
  double dt = 1.0 / 60.0;            // seconds per frame
  bool dump = false;                 // one dump at the end
  std::optional<double> dumpEvery;   // a dump every S seconds and at the end
  std::string stateDir;              // --state-dir: table.json there; empty: no state kept
  std::string journal;               // --journal FILE: the fair rounds' journal; empty for none
  std::string language;              // --lang vi|en: the players' language; empty: the kept one, else the system's
};

// The table's warnings (bets::KeptTable) name its files and quote what
// they hold: each goes to `warn` as an excerpt of at most this many bytes.
inline constexpr size_t kMaxTableWarning = 500;
std::function<void(std::string_view)> tableWarnings(std::function<void(std::string_view)> warn);

// Makes the --state-dir folder when it is missing: empty when it is there,
// else the one line saying why it cannot be (a failed write: status 1).
std::string makeStateDir(const std::string& dir);

// Runs and returns the exit status: 0 on success, 2 on bad input. On bad
// input one line goes to `err` and nothing to `out`.
int runHeadless(const RunOptions& options, engine::RandomSource& random, std::ostream& out, std::ostream& err);

}  // namespace baucua::app
