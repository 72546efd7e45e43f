// Replacing a file so that a crash at any moment leaves either the old file
// or the new one in its place, never a mix: the bytes go to a temporary file
// in the same folder, are synced to the disk, and only then renamed over
// the old file, and the folder is synced.
#pragma once

#include <string>
#include <string_view>

#include "engine/file_ops.h"

namespace baucua::bets {

// The temporary file replaceFile writes before the rename: NAME + ".tmp".
std::string tempNameFor(const std::string& name);

// Writes bytes to DIR/NAME, creating DIR when missing, through ops in this
// order: open DIR/NAME.tmp, write, sync, close, rename it over DIR/NAME,
// sync DIR. Returns "" when the new file is in place, or one line saying
// what failed and what to do (the temporary file then removed).
std::string replaceFile(const std::string& dir, const std::string& name, std::string_view bytes,
                        engine::FileOps& ops = engine::posixFileOps());

}  // namespace baucua::bets
