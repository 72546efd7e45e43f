// The web port: the browser calls frame() once per animation frame,
// timed by its clock; nothing here blocks, sleeps or starts a thread. The
// shell lives on the heap for the page's life (a page has no exit). The
// game opens on the first frame after the saved files (the table) are
// loaded; the pictures come from the packed folder the build's
// BAUCUA_DEFAULT_ASSETS names. For screen readers the page has a live
// region the game speaks into and a layer of buttons over the canvas, one
// per shown control, whose presses come back here.
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script/options.h"
#include "app/shell/shell.h"
#include "app/platform/web_download.h"
#include "app/platform/web_storage.h"
#include "engine/random.h"

namespace baucua::app {
namespace {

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

// What a screen reader should say: the page's live region.
EM_JS(void, pageSay, (const char* text), { Module.say && Module.say(UTF8ToString(text)); });

// The shown controls (a JSON array of {control, words, left, top, width,
// height} in canvas pixels) and the players' language, for the page's
// layer of buttons over the canvas.
EM_JS(void, pageControls, (const char* places, const char* language), {
  Module.controls && Module.controls(JSON.parse(UTF8ToString(places)), UTF8ToString(language));
});

// The index of the next of the page's buttons pressed (into the latest
// places told), or -1 when none is waiting.
EM_JS(int, pagePressed, (), {
  const q = Module.pressed;
  return q && q.length ? q.shift() : -1;
});

void tellControls(const std::vector<ControlPlace>& places, std::string_view language) {
  nlohmann::json all = nlohmann::json::array();
  for (const ControlPlace& p : places)
    all.push_back({{"control", p.control}, {"words", p.words}, {"left", p.left}, {"top", p.top},
                   {"width", p.width}, {"height", p.height}});
  pageControls(all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(), std::string(language).c_str());
}

struct Page {
  Options options;
  std::unique_ptr<engine::RandomSource> random;
  std::unique_ptr<Shell> shell;
  double last = 0;           // milliseconds of the page's clock at the last frame
  double lastSaveCheck = 0;  // milliseconds
  bool shown = false;
  bool stopped = false;
};

void stop(Page& p, const std::string& why) {
  emscripten_cancel_main_loop();
  pageStopped(why.c_str());
  p.shell.reset();
  p.stopped = true;
}

// Opens the shell once the saved files are in: the table is read from
// them as the game starts. False when it cannot start.
bool open(Page& p) {
  p.options.run.stateDir = web::kSaveDir;
  p.random = engine::makeSystemRandom();
  ShellPlatform platform;
  platform.canQuit = false;
  platform.fillEdges = true;
  platform.saveJournal = web::offerJournal;
  platform.announce = [](std::string_view text) { pageSay(std::string(text).c_str()); };
  platform.controlsChanged = tellControls;
  p.shell = std::make_unique<Shell>(p.options, *p.random, std::cout, std::cerr, std::move(platform));
  if (p.shell->open()) return true;
  stop(p, "exit status " + std::to_string(p.shell->status()));
  return false;
}

void frame(void* arg) {
  Page& p = *static_cast<Page*>(arg);
  if (p.stopped || !web::savesLoaded()) return;
  try {
    if (!p.shell && !open(p)) return;
  } catch (const std::exception& e) {
    std::cerr << "baucua: " << e.what() << std::endl;
    return stop(p, e.what());
  }
  const double now = emscripten_get_now();
  if (p.last == 0) p.last = now;
  const double dt = std::clamp((now - p.last) / 1000.0, kMinStep, kMaxStep);
  p.last = now;
  for (int i = pagePressed(); i >= 0; i = pagePressed()) p.shell->pressPlace(i);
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
  web::mountSaves();
  emscripten_set_main_loop_arg(frame, new Page, 0, false);  // the page lives as long as the tab
  return 0;
}
