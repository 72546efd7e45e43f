// Replacing a file so that a crash at any moment leaves either the old file
// or the new one in its place, never a mix: the bytes go to a temporary file
// in the same folder, are flushed and synced to the disk, and only then
// renamed over the old file, and the folder is synced.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace baucua::bets {

// The temporary file replaceFile writes before the rename: NAME + ".tmp".
std::string tempNameFor(const std::string& name);

// Writes bytes to DIR/NAME, creating DIR when missing. Returns "" when the
// new file is in place, or one line saying what failed and what to do.
//
// stopAfter simulates the process dying during the write, for the tests of
// this discipline: only the first stopAfter bytes reach the temporary file,
// which is left behind unrenamed, as a killed process would leave it.
std::string replaceFile(const std::string& dir, const std::string& name, std::string_view bytes,
                        std::optional<std::size_t> stopAfter = std::nullopt);

// Reads the whole of a file. nullopt with errnoOut = ENOENT when it does not
// exist; nullopt with another errno when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path, int& errnoOut);

}  // namespace baucua::bets
