#include "engine/sdl/process_clock.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::sdl {
namespace {

double bootMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_BOOTTIME, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's start, on the CLOCK_BOOTTIME scale, or a negative number.
double startMilliseconds() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buffer[1024];
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  // Field 2 is the command in parentheses and may hold spaces; field 22,
  // the start time in clock ticks after boot, is the 20th after it.
  const char* p = std::strrchr(buffer, ')');
  if (!p) return -1;
  unsigned long long ticks = 0;
  int field = 2;
  for (const char* q = p + 1; *q; ++q)
    if (*q == ' ' && ++field == 22) {
      ticks = std::strtoull(q + 1, nullptr, 10);
      break;
    }
  const long hz = sysconf(_SC_CLK_TCK);
  if (field != 22 || hz <= 0) return -1;
  return double(ticks) * 1e3 / double(hz);
}

}  // namespace

double processMilliseconds() {
  static const double start = [] {
    const double s = startMilliseconds();
    return s >= 0 && s <= bootMilliseconds() ? s : bootMilliseconds();
  }();
  return bootMilliseconds() - start;
}

}  // namespace engine::sdl
