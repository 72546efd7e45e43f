// Bau Cua app: one game per state folder. A game that keeps its table or
// its journal in a folder holds an advisory lock on the file kLockFile
// there for its whole life; the kernel lets go of it when the process
// ends, by a crash too, so a lock file left behind never blocks a start.
// The web page has no such locks: there the page takes a Web Lock before
// the game loads (web/index.html), and a lock here always holds.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace baucua::app {

// The lock file's name in a state folder (empty; only its lock counts).
inline constexpr const char* kLockFile = "lock";

class FolderLock {
 public:
  enum class State {
    kNone,    // nothing asked
    kHeld,    // this game holds the folder until the object goes
    kInUse,   // another game holds it: message() is the line to show, exit status 2
    kFailed,  // no lock could be made there (a folder it may not write in):
              // message() is a warning and the game goes on unguarded
  };

  FolderLock() = default;
  // Tries to take the lock of `dir` at once, without waiting.
  explicit FolderLock(const std::string& dir);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  const std::string& message() const { return message_; }

 private:
  int fd_ = -1;
  State state_ = State::kNone;
  std::string message_;
};

// Takes the lock of the state folder `dir` into `lock`. Returns the one
// line to show when another game holds the folder (the run then ends with
// status 2), else ""; a folder that takes no lock is told to `warn`.
std::string lockStateDir(const std::string& dir, FolderLock& lock, const std::function<void(std::string_view)>& warn);

}  // namespace baucua::app
