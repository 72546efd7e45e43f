/*
 * Picks one of the program's modes from the command line and returns its exit status. The raster
 * worker and verify are recognised by their first argument before the options are parsed; the rest
 * goes to the headless runner or the window. Bad usage gives 2, an exception while running gives
 * 1.
 */
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "app/shell.h"
#include "engine/sdl/process_clock.h"
#include "engine/sdl/raster_worker.h"
#include "fair/verify.h"

int main(int argc, char** argv) {
  // A process of our own that rasterises pictures from outside, and nothing else.
  if (argc >= 2 && std::strcmp(argv[1], engine::sdl::kRasterWorkerFlag) == 0)
    return engine::sdl::runRasterWorker(argc - 2, argv + 2);
  // Pins the start of the clock in case the process start cannot be read.
  engine::sdl::processMilliseconds();
  using namespace baucua::app;
  // Must come before parseOptions, which refuses a bare word such as verify as an unknown option.
  if (argc >= 2 && std::string(argv[1]) == "verify") {
    if (argc == 3) return baucua::fair::verifyJournal(argv[2], std::cout, std::cerr);
    std::cerr << "baucua: verify takes one journal file: baucua verify FILE\n";
    return 2;
  }
  const Options o = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!o.error.empty()) {
    std::cerr << "baucua: " << o.error << "\n";
    return 2;
  }
  if (o.help) {
    std::cout << usage();
    return 0;
  }
  // --size accepts widths from 90 up, so a width above 0 means it was given.
  if (o.headless && (!o.screenshot.empty() || o.width > 0 || o.benchFrames)) {
    std::cerr << "baucua: --screenshot, --size and --bench-frames need the window; leave out --headless\n";
    return 2;
  }
  try {
    auto random = engine::makeSystemRandom();
    if (o.headless) return runHeadless(o.run, *random, std::cout, std::cerr);
    return runWindow(o, *random, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "baucua: " << e.what() << "\n";
    return 1;
  }
}
