/*
 * Keeps the watch and a guest's room text as files in one folder, and hands the scenes closures
 * that load and save them. Loading a watch passes through two gates, reading the file and parsing
 * it; failing either moves the file aside and yields an empty watch. Saves go through
 * bets::replaceFile, whose returned text is empty on success.
 */
#include "app/game/watch_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "bet_board/atomic_file.h"
#include "engine/read_file.h"

namespace baucua::app {
namespace {

namespace fs = std::filesystem;

// Looks at the link itself, so a dangling symlink counts as something there. Other errors, such as
// a denied permission, also count as occupied.
bool nothingAt(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  return st.type() == fs::file_type::not_found || ec.value() == ENOENT || ec.value() == ENOTDIR;
}

void setAside(const std::string& dir, const std::string& why, const WatchWarning& warn) {
  const std::string path = dir + "/" + kWatchFile, base = dir + "/" + kBadWatchFile;
  std::string bad;
  // Tries the plain name, then .1 up to .99: with watch.json.bad and watch.json.bad.1 taken, n = 2
  // picks watch.json.bad.2. A free name matters because a POSIX rename replaces an existing
  // target.
  for (int n = 0; n < kMaxBadWatches && bad.empty(); ++n)
    if (std::string p = n == 0 ? base : base + "." + std::to_string(n); nothingAt(p)) bad = p;
  std::string line = path + " is not a saved watch (" + why + "); ";
  if (bad.empty())
    line += "could not keep it: " + std::to_string(kMaxBadWatches) + " files " + kBadWatchFile +
            "* are kept already (remove the old ones); started an empty watch";
  else if (std::rename(path.c_str(), bad.c_str()) == 0)
    line += "kept it as " + bad + " and started an empty watch";
  else
    line += "could not keep it as " + bad + " (" + std::strerror(errno) + "); started an empty watch";
  if (warn) warn(line);
}

}  // namespace

fair::Watch loadWatch(const std::string& dir, const WatchWarning& warn) {
  const std::string path = dir + "/" + kWatchFile;
  std::string text, why;
  if (!engine::readRegularFile(path, kMaxWatchBytes, text, why)) {
    // No file at all is the ordinary first start and gets no warning.
    if (!nothingAt(path)) setAside(dir, "cannot read it: " + why, warn);
    return {};
  }
  std::optional<fair::Watch> w = fair::Watch::load(text, why);
  if (!w) {
    setAside(dir, why, warn);
    return {};
  }
  return std::move(*w);
}

std::string saveWatch(const std::string& dir, const fair::Watch& w, engine::FileOps& ops) {
  return bets::replaceFile(dir, kWatchFile, w.save() + "\n", ops);
}

void keepWatchIn(SceneOptions& options, const std::string& dir, WatchWarning warn) {
  // dir and warn are captured by value because the closures run after this call has returned.
  options.loadWatch = [dir, warn] { return loadWatch(dir, warn); };
  options.saveWatch = [dir](const fair::Watch& w) { return saveWatch(dir, w); };
}

void keepRoomGuestIn(SceneOptions& options, const std::string& dir, WatchWarning warn) {
  options.loadRoomGuest = [dir] {
    std::string text, why;
    // A failed read gives an empty string without a warning, the same as no saved room.
    if (!engine::readRegularFile(dir + "/" + kRoomGuestFile, kMaxRoomGuestBytes, text, why)) return std::string();
    return text;
  };
  options.saveRoomGuest = [dir, warn](const std::string& text) {
    // The added newline comes back with the text on the next load.
    const std::string why = bets::replaceFile(dir, kRoomGuestFile, text + "\n", engine::posixFileOps());
    if (!why.empty() && warn) warn(why);
  };
}

}  // namespace baucua::app
