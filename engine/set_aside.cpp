/*
 * Renames an unreadable file to the first free kept name by probing candidates in turn, and
 * reports the outcome, failures included, in the returned line.
 */
#include "engine/set_aside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

bool nothingAt(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::symlink_status(path, ec);
  // Any other error, such as a denied permission, counts as occupied, so setAside passes that name
  // over.
  return st.type() == std::filesystem::file_type::not_found || ec.value() == ENOENT || ec.value() == ENOTDIR;
}

std::string setAside(const std::string& dir, const SetAside& s, const std::string& why) {
  const std::string path = dir + "/" + s.file, base = dir + "/" + s.bad;
  std::string bad;
  for (int n = 0; n < s.keep && bad.empty(); ++n)
    if (std::string p = n == 0 ? base : base + "." + std::to_string(n); nothingAt(p)) bad = p;
  std::string line = path + " is not " + s.what + " (" + why + "); ";
  if (bad.empty())
    return line + "could not keep it: " + std::to_string(s.keep) + " files " + s.bad +
           "* are kept already (remove the old ones); " + s.instead;
  // On POSIX, rename replaces an existing target file, so `bad` must first have passed nothingAt
  // or an earlier kept copy would be lost.
  if (std::rename(path.c_str(), bad.c_str()) == 0) return line + "kept it as " + bad + " and " + s.instead;
  return line + "could not keep it as " + bad + " (" + std::strerror(errno) + "); " + s.instead;
}

}  // namespace engine
