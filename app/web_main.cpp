// The browser's driver: the browser calls frame() once per animation frame,
// timed by its clock; nothing here blocks, sleeps or starts a thread. The
// shell lives on the heap for the page's life (a page has no exit).
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/shell.h"
#include "app/web_storage.h"
#include "engine/random.h"

namespace baucua::app {
namespace {

// Where web/CMakeLists.txt packs the pictures (the fonts go to the paths
// the desktop reads them from).
constexpr const char* kAssets = "/assets";
constexpr double kMaxStep = 0.25;   // seconds of world time a frame at most
constexpr double kMinStep = 1e-6;   // a frame always moves time on
constexpr double kSaveCheck = 1.0;  // seconds between looks for changed saved files

// Tells the page that the game stopped, with the reason in words.
EM_JS(void, pageStopped, (const char* what), { Module.onAbort && Module.onAbort(UTF8ToString(what)); });

// Tells the page the first frame is drawn (it hides its loading line and
// marks the moment for the benchmark).
EM_JS(void, pageShown, (), {
  performance.mark('baucua-first-frame');
  Module.firstFrame && Module.firstFrame();
});

struct Page {
  Options options;
  std::unique_ptr<engine::RandomSource> random;
  std::unique_ptr<Shell> shell;
  double last = 0;           // milliseconds of the page's clock at the last frame
  double lastSaveCheck = 0;  // milliseconds
  bool shown = false;
};

void stop(Page& p, const std::string& why) {
  emscripten_cancel_main_loop();
  pageStopped(why.c_str());
  p.shell.reset();
}

void frame(void* arg) {
  Page& p = *static_cast<Page*>(arg);
  if (!p.shell) return;
  const double now = emscripten_get_now();
  const double dt = std::clamp((now - p.last) / 1000.0, kMinStep, kMaxStep);
  p.last = now;
  if (!p.shell->frame(dt)) return stop(p, "exit status " + std::to_string(p.shell->status()));
  if (!p.shown) {
    p.shown = true;
    pageShown();
  }
  if (now - p.lastSaveCheck >= kSaveCheck * 1000) {
    p.lastSaveCheck = now;
    web::flushSavesIfChanged();
  }
}

}  // namespace
}  // namespace baucua::app

int main() {
  using namespace baucua::app;
  auto* page = new Page;  // for the page's life
  try {
    web::mountSaves();
    page->options.assets = kAssets;
    page->random = engine::makeSystemRandom();
    page->shell = std::make_unique<Shell>(page->options, *page->random, std::cout, std::cerr,
                                          ShellPlatform{.canQuit = false, .fillEdges = true});
    if (!page->shell->open()) {
      stop(*page, "exit status " + std::to_string(page->shell->status()));
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "baucua: " << e.what() << std::endl;
    stop(*page, e.what());
    return 1;
  }
  page->last = emscripten_get_now();
  emscripten_set_main_loop_arg(frame, page, 0, false);
  return 0;
}
