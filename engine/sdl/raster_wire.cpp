/*
 * Moves whole messages over a stream socket, which may split them anywhere: both loops carry on
 * where the last call stopped and retry after EINTR. After false, part of a message may have
 * passed, so the stream cannot carry another.
 */
#include "engine/sdl/raster_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace engine::sdl::wire {

bool readAll(int fd, void* data, size_t bytes) {
  auto* p = static_cast<char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::read(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= size_t(n);
  }
  return true;
}

bool writeAll(int fd, const void* data, size_t bytes) {
  const auto* p = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t n = ::send(fd, p, bytes, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= size_t(n);
  }
  return true;
}

}  // namespace engine::sdl::wire
