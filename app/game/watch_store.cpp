#include "app/game/watch_store.h"

#include "bet_board/atomic_file.h"
#include "engine/read_file.h"
#include "engine/set_aside.h"

namespace baucua::app {
namespace {

void setAside(const std::string& dir, const std::string& why, const WatchWarning& warn) {
  const std::string line = engine::setAside(
      dir, {kWatchFile, kBadWatchFile, kMaxBadWatches, "a saved watch", "started an empty watch"}, why);
  if (warn) warn(line);
}

}  // namespace

fair::Watch loadWatch(const std::string& dir, const WatchWarning& warn) {
  const std::string path = dir + "/" + kWatchFile;
  std::string text, why;
  if (!engine::readRegularFile(path, kMaxWatchBytes, text, why)) {
    if (!engine::nothingAt(path)) setAside(dir, "cannot read it: " + why, warn);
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
  options.loadWatch = [dir, warn] { return loadWatch(dir, warn); };
  options.saveWatch = [dir](const fair::Watch& w) { return saveWatch(dir, w); };
}

void keepRoomGuestIn(SceneOptions& options, const std::string& dir, WatchWarning warn) {
  options.loadRoomGuest = [dir] {
    std::string text, why;
    if (!engine::readRegularFile(dir + "/" + kRoomGuestFile, kMaxRoomGuestBytes, text, why)) return std::string();
    return text;
  };
  options.saveRoomGuest = [dir, warn](const std::string& text) {
    const std::string why = bets::replaceFile(dir, kRoomGuestFile, text + "\n", engine::posixFileOps());
    if (!why.empty() && warn) warn(why);
  };
}

}  // namespace baucua::app
