// Bau Cua engine, SDL backend: the messages between the game and a raster
// worker, over a Unix stream socket. Host byte order: both ends are the
// same program on the same machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::sdl::wire {

constexpr uint32_t kRequestMagic = 0x42435251;  // "QRCB"
constexpr uint32_t kReplyMagic = 0x42435250;    // "PRCB"
constexpr uint64_t kMaxSvgBytes = uint64_t(64) << 20;
constexpr uint64_t kMaxErrorBytes = 1000;
constexpr int kMaxSide = 16384;  // pixels

// Followed by `svgBytes` of SVG text. The picture comes back ABGR8888.
struct Request {
  uint32_t magic = kRequestMagic;
  int32_t width = 0, height = 0;
  uint32_t reserved = 0;
  uint64_t svgBytes = 0;
};

// How many pixels a picture may come out wider or taller than asked:
// IMG_LoadSizedSVG_RW fits the document into the size in float arithmetic
// and rounds its size up, so a side that fills the size exactly may come
// out as the size plus a hair, rounded up to one pixel more.
constexpr int kOverSize = 1;

// Followed by width * height * 4 bytes of ABGR8888 pixels, rows packed,
// when `ok`; by `errorBytes` of text otherwise. The size is the picture's
// as rasteriseAll made it: at most the size asked for plus kOverSize.
struct Reply {
  uint32_t magic = kReplyMagic;
  uint32_t ok = 0;
  int32_t width = 0, height = 0;
  uint64_t errorBytes = 0;
};

// Blocking whole reads and writes on a socket; false on end of file or an
// error. Writes never raise SIGPIPE.
bool readAll(int fd, void* data, size_t bytes);
bool writeAll(int fd, const void* data, size_t bytes);

}  // namespace engine::sdl::wire
