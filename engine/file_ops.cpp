/*
 * Implements the file operations with POSIX calls, returning each failure as its errno. The object
 * holds no state: the caller keeps the descriptor that open sets and passes it to write, sync and
 * close.
 */
#include "engine/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace engine {
namespace {

class PosixFileOps final : public FileOps {
 public:
  int open(const std::string& path, Mode mode, int& fd) override {
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of
    // waiting for one; it is cleared again for the writes.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // Appending still follows a symbolic link; only replacing refuses one.
    flags |= mode == Mode::kAppend ? O_APPEND : O_TRUNC | O_NOFOLLOW;
    const int got = ::open(path.c_str(), flags, 0644);
    if (got < 0) return errno;
    const int was = ::fcntl(got, F_GETFL);
    if (was < 0 || ::fcntl(got, F_SETFL, was & ~O_NONBLOCK) < 0) {
      // Saved first, because close may overwrite errno.
      const int err = errno;
      ::close(got);
      return err;
    }
    fd = got;
    return 0;
  }

  int write(int fd, std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      // Without this, a write that takes nothing would loop forever.
      if (n == 0) return EIO;
      // After 4 of 10 bytes, the next pass writes the remaining 6.
      bytes.remove_prefix(size_t(n));
    }
    return 0;
  }

  int sync(int fd) override { return ::fsync(fd) == 0 ? 0 : errno; }

  int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }

  int rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int syncFolder(const std::string& dir) override {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The result is taken before close can change errno.
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
  }

  int remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }
};

}  // namespace

FileOps& posixFileOps() {
  // Made on the first call and shared by every caller.
  static PosixFileOps ops;
  return ops;
}

}  // namespace engine
