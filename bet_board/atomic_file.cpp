#include "bet_board/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace baucua::bets {
namespace {

std::string failure(const std::string& what, const std::string& path, int err, const char* check) {
  return "cannot " + what + " " + path + ": " + std::strerror(err) + "; " + check;
}

constexpr const char* kCheckPath = "check that every part of the path is a folder you may write in";
constexpr const char* kCheckSpace = "check that the folder is writable and the disk has free space";

// Syncs the folder so that the rename itself survives a power cut.
int syncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int rc = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return rc;
}

// Writes, flushes and syncs the temporary file; returns an errno or 0.
int writeTemp(const std::string& path, std::string_view bytes, std::optional<std::size_t> stopAfter) {
  std::FILE* f = std::fopen(path.c_str(), "wbe");
  if (!f) return errno;
  const std::size_t n = stopAfter ? std::min(*stopAfter, bytes.size()) : bytes.size();
  int rc = 0;
  if (n > 0 && std::fwrite(bytes.data(), 1, n, f) != n) rc = errno ? errno : EIO;
  if (rc == 0 && std::fflush(f) != 0) rc = errno;
  if (rc == 0 && ::fsync(fileno(f)) != 0) rc = errno;
  if (std::fclose(f) != 0 && rc == 0) rc = errno;
  return rc;
}

}  // namespace

std::string tempNameFor(const std::string& name) { return name + ".tmp"; }

std::string replaceFile(const std::string& dir, const std::string& name, std::string_view bytes,
                        std::optional<std::size_t> stopAfter) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return failure("create the folder", dir, ec.value(), kCheckPath);
  const std::string target = dir + "/" + name;
  const std::string temp = dir + "/" + tempNameFor(name);
  if (const int err = writeTemp(temp, bytes, stopAfter)) {
    ::unlink(temp.c_str());
    return failure("write", temp, err, kCheckSpace);
  }
  if (stopAfter) return "";  // the simulated death: no rename
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return failure("rename the new file over", target, err, kCheckSpace);
  }
  if (const int err = syncFolder(dir)) return failure("sync the folder", dir, err, kCheckSpace);
  return "";
}

std::optional<std::string> readWholeFile(const std::string& path, int& errnoOut) {
  errnoOut = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    errnoOut = errno;
    return std::nullopt;
  }
  std::string out;
  char buf[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got > 0) {
      out.append(buf, size_t(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      errnoOut = errno;
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

}  // namespace baucua::bets
