#include "engine/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

const char* kind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string size(size_t bytes) {
  if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  // O_NONBLOCK: opening a FIFO without a writer returns at once instead of
  // waiting for one; the type check below then refuses it.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = std::string("not a regular file (") + kind(st.st_mode) + ")";
    return false;
  }
  if (st.st_size < 0 || size_t(st.st_size) > maxBytes) {
    why = "larger than " + size(maxBytes);
    return false;
  }
  // The size may change while reading: read up to one byte past the limit.
  std::string data(size_t(st.st_size) + 1, '\0');
  size_t have = 0;
  for (;;) {
    if (have == data.size()) {
      if (have > maxBytes) break;
      data.resize(std::min(maxBytes + 1, std::max<size_t>(have * 2, 4096)));
    }
    const ssize_t n = ::read(fd.get(), data.data() + have, data.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    have += size_t(n);
  }
  if (have > maxBytes) {
    why = "larger than " + size(maxBytes);
    return false;
  }
  data.resize(have);
  out = std::move(data);
  return true;
}

}  // namespace engine
