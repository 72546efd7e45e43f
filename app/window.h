// Bau Cua app: the game in a window, drawn and played through SDL.
#pragma once

#include <iosfwd>

#include "app/options.h"
#include "engine/random.h"

namespace baucua::app {

// The picture folder when --assets is not given.
const char* defaultAssetDir();

// Opens the window on options.run.scene (default "MenuScene") and plays
// until the window is closed or the menu quits; with --script or
// --screenshot, until 1 s after the last scripted press (1 s with no
// script), saving the screenshot then; with --bench-frames N, for N frames,
// then one line of JSON on `out`. Returns the exit status: 0 when done; 2,
// with one line on `err`, for bad input, a missing or unreadable asset, or
// no display; 1 for a failure while running.
int runWindow(const Options& options, engine::RandomSource& random, std::ostream& out, std::ostream& err);

}  // namespace baucua::app
