// Bau Cua engine, SDL backend: the raster worker, a process of the game's
// own program that only turns SVG text into pixels, so that a picture
// that crashes or hangs the rasteriser takes down only the worker.
#pragma once

namespace engine::sdl {

// The program's only argument when it is to run as a raster worker.
inline constexpr const char* kRasterWorkerFlag = "--raster-worker";

// Answers requests (see raster_wire.h) on the socket at descriptor 0 until
// it closes, then returns 0. `args` are the words after kRasterWorkerFlag:
// the most bytes of address space (not enforced under AddressSanitizer,
// whose shadow memory needs far more) and the most seconds of processor
// time a picture may take, so that the worker ends even if the game is
// gone. Returns 2 after one line on standard error when descriptor 0 is
// not a socket (a person started it) or the words are not two numbers.
int runRasterWorker(int argc, const char* const* args);

}  // namespace engine::sdl
