// Bau Cua engine: the file operations that put bytes on disk to stay. The
// table store and the journal make every open, write, sync, rename and
// removal through one FileOps, so the order of those calls is part of
// their contract and a test can record it, fail a call or stop at one.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class FileOps {
 public:
  enum class Mode {
    kReplace,  // create or truncate
    kAppend,   // create, or write after what is there
  };

  virtual ~FileOps() = default;

  // Each returns 0 when done, or the errno of what failed.

  // Opens `path` for writing; fd is set on success. Refuses without
  // blocking a FIFO nobody reads, and for kReplace a symbolic link.
  virtual int open(const std::string& path, Mode mode, int& fd) = 0;
  // Writes all of bytes (retrying short writes).
  virtual int write(int fd, std::string_view bytes) = 0;
  // Puts what was written to fd on the disk.
  virtual int sync(int fd) = 0;
  virtual int close(int fd) = 0;
  // Moves `from` to `to`, replacing `to` when it exists.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // Puts the folder's entries (the names created, renamed or removed in
  // it) on the disk.
  virtual int syncFolder(const std::string& dir) = 0;
  virtual int remove(const std::string& path) = 0;
};

// The operating system's calls; the one every product caller uses.
FileOps& posixFileOps();

}  // namespace engine
