// Bau Cua app, web build: the first frame's pictures rasterised in the
// page's workers while this thread reads the saved files, makes the WebGL
// context and opens the fonts, so that the first frame waits for the
// longer of the two rather than for both. Each worker runs this same WebAssembly module, which the
// page hands over already compiled (web/index.html: Module.wasmModule),
// instantiated with no page behind it: it calls only the rasteriser's
// entry point here, which asks nothing of JavaScript. Each picture goes
// whole to one worker, so that its pixels are those this thread would
// make. Whatever a worker fails to make is made on this thread instead,
// so no picture goes missing.
#pragma once

#include "app/platform/platform.h"

namespace baucua::app::web {

// Starts the workers: as early as the page can (they instantiate the
// module while the saved files load). False when the page has none to
// give (no compiled module, no workers).
bool startRasterWorkers();

// ShellPlatform::rasterElsewhere over the workers started above, for one
// batch (the workers end with it); none when they did not start.
decltype(ShellPlatform::rasterElsewhere) rasterElsewhere();

// Sends a picture to the workers ahead of that batch, before the scene
// that wants it is built: a job of the batch with the same SVG text, size
// and format then takes its answer rather than going out again. The SVG
// text stays alive until the batch is back. Nothing when the workers did
// not start or the batch went already.
void rasterAhead(const engine::sdl::RasterJob& job);

}  // namespace baucua::app::web
