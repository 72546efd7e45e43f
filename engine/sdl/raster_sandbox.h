// Bau Cua engine, SDL backend: rasterising pictures from outside in worker
// processes, so that one that crashes or hangs the SVG rasteriser cannot
// take the game with it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/sdl/svg_raster.h"

namespace engine::sdl {

struct SandboxLimits {
  double seconds = 10;                  // wall-clock time one picture may take
  unsigned long bytes = 1ul << 30;      // address space of one worker
};

// A few worker processes (runRasterWorker), started when first needed and
// kept until the sandbox goes; one that fails is replaced for the next
// picture. Not for use from two threads at once.
class RasterSandbox {
 public:
  // `command`: the program and the words that make it a raster worker
  // (the game's own program and kRasterWorkerFlag); the limits follow.
  explicit RasterSandbox(std::vector<std::string> command, SandboxLimits limits = {});
  ~RasterSandbox();  // ends the workers
  RasterSandbox(const RasterSandbox&) = delete;
  RasterSandbox& operator=(const RasterSandbox&) = delete;

  // Rasterises every job whole, up to `workers` at once, as rasteriseAll
  // would. A worker that crashes, takes longer than the limit or cannot
  // start fails its job with Failure::kWorker and an error saying which.
  // `stop` is asked about every 50 ms or so while waiting; once it says
  // true, the workers are ended and the jobs not done fail with kStopped.
  void rasteriseAll(std::span<RasterJob> jobs, unsigned workers, const std::function<bool()>& stop);

 private:
  struct Worker {
    pid_t pid = -1;
    int fd = -1;  // our end of its socket
  };
  bool start(Worker& w, std::string& why) const;
  static void end(Worker& w);
  static int reap(Worker& w);
  void run(Worker& w, RasterJob& job, const std::function<bool()>& stop) const;

  std::vector<std::string> command_;
  SandboxLimits limits_;
  std::vector<Worker> workers_;
  std::mutex busy_;
};

}  // namespace engine::sdl
