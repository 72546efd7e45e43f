/*
 * Guards a folder with a non-blocking flock on an open descriptor. Holding the descriptor is
 * holding the lock, so the constructor, the moves and the destructor all turn on who owns fd_.
 * lockStateDir turns the outcome into a line that stops the run, a warning, or nothing.
 */
#include "app/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/script/excerpt.h"

namespace baucua::app {

FolderLock::FolderLock(const std::string& dir) {
#ifdef __EMSCRIPTEN__
  (void)dir;
  state_ = State::kHeld;
#else
  const std::string shown = excerpt(dir, 120);
  const std::string path = dir + "/" + kLockFile;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::kHeld;
    return;
  }
  // Saved before close, which may overwrite errno; it holds the reason of whichever call failed,
  // open or flock.
  const int err = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (err == EWOULDBLOCK) {
    state_ = State::kInUse;
    message_ = "the state folder " + shown + " is in use by another game; close that game first or use another "
               "--state-dir";
  } else {
    state_ = State::kFailed;
    message_ = "warning: cannot lock the state folder " + shown + " (" + std::strerror(err) +
               "); another game could use it at the same time";
  }
#endif
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // lets go of the lock
}

// The source is left with fd_ -1, so its destructor closes nothing and the lock passes on without
// a gap.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::kNone)),
      message_(std::move(other.message_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::kNone);
    message_ = std::move(other.message_);
  }
  return *this;
}

std::string lockStateDir(const std::string& dir, FolderLock& lock, const std::function<void(std::string_view)>& warn) {
  // The temporary tries its lock before the assignment closes what `lock` held.
  lock = FolderLock(dir);
  if (lock.state() == FolderLock::State::kInUse) return lock.message();
  if (lock.state() == FolderLock::State::kFailed && warn) warn(lock.message());
  return {};
}

}  // namespace baucua::app
