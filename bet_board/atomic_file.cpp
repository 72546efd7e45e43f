/*
 * Replaces a file in steps that each report an error number, and turns the first failure into one
 * line of text with advice. One helper fills and closes the temporary file; replaceFile makes the
 * folder before that, then renames and syncs the folder.
 */
#include "bet_board/atomic_file.h"

#include <cstring>
#include <filesystem>

namespace baucua::bets {
namespace {

std::string failure(const std::string& what, const std::string& path, int err, const char* check) {
  return "cannot " + what + " " + path + ": " + std::strerror(err) + "; " + check;
}

constexpr const char* kCheckPath = "check that every part of the path is a folder you may write in";
constexpr const char* kCheckSpace = "check that the folder is writable and the disk has free space";

// Writes and syncs the temporary file; returns an errno or 0.
int writeTemp(engine::FileOps& ops, const std::string& path, std::string_view bytes) {
  int fd = -1;
  if (const int err = ops.open(path, engine::FileOps::Mode::kReplace, fd)) return err;
  int rc = ops.write(fd, bytes);
  // A failed write skips the sync, but the descriptor is closed either way, and the earlier error
  // wins over one from close.
  if (rc == 0) rc = ops.sync(fd);
  const int closed = ops.close(fd);
  return rc != 0 ? rc : closed;
}

}  // namespace

std::string tempNameFor(const std::string& name) { return name + ".tmp"; }

std::string replaceFile(const std::string& dir, const std::string& name, std::string_view bytes,
                        engine::FileOps& ops) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return failure("create the folder", dir, ec.value(), kCheckPath);
  const std::string target = dir + "/" + name;
  const std::string temp = dir + "/" + tempNameFor(name);
  if (const int err = writeTemp(ops, temp, bytes)) {
    ops.remove(temp);
    return failure("write", temp, err, kCheckSpace);
  }
  if (const int err = ops.rename(temp, target)) {
    ops.remove(temp);
    return failure("rename the new file over", target, err, kCheckSpace);
  }
  // The rename has already happened, so an error here means the new file is in place but may not
  // survive a crash.
  if (const int err = ops.syncFolder(dir)) return failure("sync the folder", dir, err, kCheckSpace);
  return "";
}

}  // namespace baucua::bets
