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

// The descriptor of path when it is a regular file, else -1 with why set;
// st is its status.
int openRegular(const std::string& path, struct stat& st, std::string& why) {
  // O_NONBLOCK: opening a FIFO without a writer returns at once instead of
  // waiting for one; the type check below then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) why = std::string("not a regular file (") + kind(st.st_mode) + ")";
  else return fd;
  ::close(fd);
  return -1;
}

}  // namespace

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  struct stat st {};
  const Fd fd(openRegular(path, st, why));
  if (fd.get() < 0) return false;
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

LineReader::LineReader(const std::string& path, size_t maxLine) : maxLine_(maxLine) {
  struct stat st {};
  fd_ = openRegular(path, st, why_);
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

// Reads more of the file onto the buffer; false at its end or on an error.
bool LineReader::fill() {
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  constexpr size_t kChunk = 64 * 1024;
  const size_t have = buffer_.size();
  buffer_.resize(have + kChunk);
  ssize_t n;
  do n = ::read(fd_, buffer_.data() + have, kChunk);
  while (n < 0 && errno == EINTR);
  buffer_.resize(have + size_t(std::max<ssize_t>(n, 0)));
  if (n < 0) why_ = std::strerror(errno);
  if (n <= 0) eof_ = true;
  return n > 0;
}

LineReader::Got LineReader::next(std::string& line) {
  line.clear();
  if (fd_ < 0) return Got::Failed;
  for (size_t seen = 0;;) {  // bytes past start_ known to hold no newline
    const size_t nl = buffer_.find('\n', start_ + seen);
    if (nl != std::string::npos && nl - start_ <= maxLine_) {
      line.assign(buffer_, start_, nl - start_);
      start_ = nl + 1;
      return Got::Line;
    }
    if (nl != std::string::npos || buffer_.size() - start_ > maxLine_) return Got::TooLong;
    seen = buffer_.size() - start_;
    if (!eof_ && fill()) continue;
    if (!why_.empty()) return Got::Failed;
    if (seen == 0) return Got::End;
    line.assign(buffer_, start_, seen);
    start_ = buffer_.size();
    return Got::Last;
  }
}

}  // namespace engine
