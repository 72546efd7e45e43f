// Bau Cua engine: keeping a file the program cannot read, out of its way.
#pragma once

#include <string>

namespace engine {

// Whether nothing at all, not even a dangling link, is at `path`.
bool nothingAt(const std::string& path);

// What a file that cannot be read is, and what the program does instead.
struct SetAside {
  std::string file;  // its name in its folder ("table.json")
  std::string bad;   // the name it is kept under ("table.json.bad")
  int keep;          // at most this many kept: bad, bad.1, ... bad.(keep-1)
  std::string what;  // "a saved table"
  std::string instead;  // "started a fresh table"
};

// Moves dir/file, which is not `what` (`why` says how), to the first of the
// kept names with nothing at it, and returns the one line that says what
// happened: kept as which, or why it could not be kept (all names taken,
// or the rename's error). The file stays where it is when it is not moved.
std::string setAside(const std::string& dir, const SetAside& s, const std::string& why);

}  // namespace engine
