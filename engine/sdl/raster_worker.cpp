/*
 * Serves rasterise requests one after another on descriptor 0. runRasterWorker checks its two
 * words and the socket, limits its address space once, then loops: read a request and its SVG,
 * move the processor limit, rasterise in this process, reply, free the surface. A closed socket
 * ends the loop with 0; a request outside the wire limits returns 2 with no reply.
 */
#include "engine/sdl/raster_worker.h"

#include <SDL.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/raster_wire.h"
#include "engine/sdl/svg_raster.h"

namespace engine::sdl {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitMemory = false;
#else
constexpr bool kLimitMemory = true;
#endif

// Lets this picture use `seconds` of processor time on top of what the
// worker has used so far; past it the kernel ends the worker.
void limitProcessorTime(double seconds) {
  rusage used{};
  if (::getrusage(RUSAGE_SELF, &used) != 0) return;
  rlimit cpu{};
  if (::getrlimit(RLIMIT_CPU, &cpu) != 0) return;
  // The limit counts from the process's start: 3 s used and 10 s allowed give 3 + 10 + 1 = 14. The
  // extra second goes towards the fractions that tv_sec drops.
  const rlim_t soft = rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + rlim_t(std::ceil(seconds)) + 1;
  if (cpu.rlim_max != RLIM_INFINITY && soft > cpu.rlim_max) return;
  // Only the soft limit moves, so the next picture can raise it again; passing it sends SIGXCPU.
  cpu.rlim_cur = soft;
  ::setrlimit(RLIMIT_CPU, &cpu);
}

bool reply(int fd, const RasterJob& job) {
  wire::Reply r;
  if (!job.result) {
    const std::string& e = job.error.empty() ? std::string("cannot rasterise") : job.error;
    // Cut to the most the sandbox accepts, or it would take the header for a broken one.
    r.errorBytes = std::min<uint64_t>(e.size(), wire::kMaxErrorBytes);
    return wire::writeAll(fd, &r, sizeof r) && wire::writeAll(fd, e.data(), size_t(r.errorBytes));
  }
  const SDL_Surface* s = job.result;
  r.ok = 1;
  r.width = s->w;
  r.height = s->h;
  if (!wire::writeAll(fd, &r, sizeof r)) return false;
  for (int y = 0; y < s->h; ++y)
    if (!wire::writeAll(fd, static_cast<const char*>(s->pixels) + long(y) * s->pitch, size_t(s->w) * 4)) return false;
  return true;
}

}  // namespace

int runRasterWorker(int argc, const char* const* args) {
  struct stat st {};
  char* end = nullptr;
  const unsigned long maxBytes = argc == 2 ? std::strtoul(args[0], &end, 10) : 0;
  // Unless there are two words, end is still null and bytesOk false, so the test below stops
  // before it reads *end.
  const bool bytesOk = end && *end == 0 && maxBytes > 0;
  const double maxSeconds = argc == 2 ? std::strtod(args[1], &end) : 0;
  if (::fstat(0, &st) != 0 || !S_ISSOCK(st.st_mode) || !bytesOk || *end != 0 || !(maxSeconds > 0)) {
    std::fprintf(stderr, "baucua: %s is for the game's own use; run baucua without it\n", kRasterWorkerFlag);
    return 2;
  }
  if (kLimitMemory) {
    const rlimit as{rlim_t(maxBytes), rlim_t(maxBytes)};
    ::setrlimit(RLIMIT_AS, &as);
  }
  std::string svg;
  for (wire::Request q; wire::readAll(0, &q, sizeof q);) {
    if (q.magic != wire::kRequestMagic || q.svgBytes > wire::kMaxSvgBytes || q.width <= 0 || q.height <= 0 ||
        q.width > wire::kMaxSide || q.height > wire::kMaxSide)
      return 2;
    svg.resize(size_t(q.svgBytes));
    if (!wire::readAll(0, svg.data(), svg.size())) break;
    limitProcessorTime(maxSeconds);
    RasterJob job;
    job.svg = svg;
    job.width = q.width;
    job.height = q.height;
    job.format = SDL_PIXELFORMAT_ABGR8888;
    rasteriseAll({&job, 1}, 0);
    const bool sent = reply(0, job);
    SDL_FreeSurface(job.result);
    if (!sent) break;
  }
  return 0;
}

}  // namespace engine::sdl
