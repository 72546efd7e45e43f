// Bau Cua app: the watch view's scans kept in the state folder (the
// browser's saved folder on the web), so a reload or a restart keeps what
// was scanned. A file that is not a saved watch is set aside, never lost.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/scenes/scenes.h"
#include "engine/file_ops.h"
#include "fair/watch.h"

namespace baucua::app {

inline constexpr const char* kWatchFile = "watch.json";
inline constexpr const char* kBadWatchFile = "watch.json.bad";
// Names watch.json.bad, .bad.1, ... tried before giving up on keeping one.
inline constexpr int kMaxBadWatches = 100;
// Room for every table and scan a Watch keeps (about 260 bytes a scan).
inline constexpr size_t kMaxWatchBytes = size_t(24) << 20;

using WatchWarning = std::function<void(std::string_view line)>;

// The watch saved in DIR/watch.json; an empty one when there is none. A
// file that cannot be read or is not a saved watch is renamed to the first
// free watch.json.bad* and `warn` gets one line saying so.
fair::Watch loadWatch(const std::string& dir, const WatchWarning& warn);

// Replaces DIR/watch.json with w (atomically: the old file or the new one,
// never a mix). "" when done, else one line saying what failed and what to do.
std::string saveWatch(const std::string& dir, const fair::Watch& w, engine::FileOps& ops = engine::posixFileOps());

// Sets the scenes' loadWatch and saveWatch to DIR/watch.json.
void keepWatchIn(SceneOptions& options, const std::string& dir, WatchWarning warn);

// What a guest phone keeps to rejoin its room (the guest's screen reads
// what it wrote and starts afresh on anything else).
inline constexpr const char* kRoomGuestFile = "room_guest.json";
inline constexpr size_t kMaxRoomGuestBytes = 4096;
// Sets the scenes' loadRoomGuest and saveRoomGuest to DIR/room_guest.json;
// a save that fails tells `warn` what failed.
void keepRoomGuestIn(SceneOptions& options, const std::string& dir, WatchWarning warn);

}  // namespace baucua::app
