// Bau Cua app: the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/script/runner.h"

namespace baucua::app {

struct Options {
  bool headless = false;
  RunOptions run;              // --scene, --script, --seconds, --dt, --dump, --dump-every, --state-dir
  std::string assets;          // --assets DIR; empty: the default folder
  std::string screenshot;      // --screenshot PNG
  int width = 0, height = 0;   // --size WxH; 0: the default window
  std::optional<int> benchFrames;  // --bench-frames N
  bool help = false;
  std::string error;           // set when the command line is bad
};

Options parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace baucua::app
