// Bau Cua engine, SDL backend: how long this process has been running.
#pragma once

namespace engine::sdl {

// Milliseconds since the kernel started this process (/proc/self/stat
// start time, which has clock-tick resolution, usually 10 ms), so dynamic
// loading and static initialisation count. Where that cannot be read, the
// time since the first call of this function.
double processMilliseconds();

}  // namespace engine::sdl
