// Bau Cua engine: reading a file that may come from outside.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads the whole of `path` into `out` when it is a regular file (after
// following symbolic links) of at most `maxBytes` bytes. Devices, FIFOs,
// sockets and folders are refused without blocking, as is a file that
// grows past the limit while it is read. On failure returns false, leaves
// `out` empty and sets `why` to a short reason ("not a regular file (a
// character device)", "larger than 4 MB", or the system's error).
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// A regular file (after following symbolic links) open for reading, line by
// line, so that memory stays within one line however long the file is.
// Devices, FIFOs, sockets and folders are refused without blocking, as
// readRegularFile refuses them.
class LineReader {
 public:
  enum class Got {
    Line,     // a whole line, its newline removed
    Last,     // the end of the file inside a line (no newline after it)
    End,      // nothing more
    TooLong,  // a line longer than maxLine bytes (the reader stops there)
    Failed,   // a read error; why() says which
  };

  // Opens path; isOpen() is false and why() says why when it cannot be read.
  LineReader(const std::string& path, size_t maxLine);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const std::string& why() const { return why_; }
  // The next line into `line` (without its newline).
  Got next(std::string& line);

 private:
  bool fill();

  int fd_ = -1;
  size_t maxLine_;
  std::string why_;
  std::string buffer_;
  size_t start_ = 0;  // the unread part of buffer_ begins here
  bool eof_ = false;
};

}  // namespace engine
