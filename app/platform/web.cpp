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
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script/options.h"
#include "app/shell/shell.h"
#include "app/platform/web_download.h"
#include "app/platform/web_raster.h"
#include "app/platform/web_room.h"
#include "app/platform/web_scan.h"
#include "app/platform/web_storage.h"
#include "bet_board/table_store.h"
#include "engine/random.h"
#include "fair/journal.h"

namespace baucua::app {
namespace {

constexpr double kMaxStep = 0.25;   // seconds of world time a frame at most
constexpr double kMinStep = 1e-6;   // a frame always moves time on
constexpr double kSaveCheck = 1.0;  // seconds between looks for changed saved files
// Seconds the first frame waits for the pictures the workers make
// (web_raster.h); after that it makes the missing ones itself.
constexpr double kRasterWait = 2.0;

// Tells the page that the game stopped, with the reason in words.
EM_JS(void, pageStopped, (const char* what), { Module.onAbort && Module.onAbort(UTF8ToString(what)); });

// A page going away (closed, reloaded, left) ends its table as the back
// button does, and the files go to storage at once: the browser may give
// the write no time after this event, so a start also puts right what a
// page gone without it left (app/game/round_recorder.h).
EM_JS(void, listenForPageHide, (), {
  window.addEventListener('pagehide', () => Module._baucuaPageHidden && Module._baucuaPageHidden());
});

// Tells the page the first frame is drawn (it hides its loading line and
// marks the moment for the benchmark).
EM_JS(void, pageShown, (), {
  performance.mark('baucua-first-frame');
  Module.firstFrame && Module.firstFrame();
});

// ---- The phone's own parts, kept by the page (index.html: Module.phone).
// Each does nothing on a page without them.

// Lays the page's text box over the field: pixels of the canvas's drawing
// buffer, which the page turns into CSS pixels.
EM_JS(void, pageShowTextBox, (float x, float y, float w, float h, const char* text), {
  Module.phone && Module.phone.showTextBox(x, y, w, h, UTF8ToString(text));
});
EM_JS(void, pageHideTextBox, (), { Module.phone && Module.phone.hideTextBox(); });
// The box's answer: 0 none, 1 keep (its text written into buf as UTF-8,
// NUL-ended), 2 give up; a text longer than cap - 1 bytes is kept as
// much of it as fits in whole letters.
EM_JS(int, pageTakeTextBox, (char* buf, int cap), {
  const a = Module.phone && Module.phone.takeTextBox();
  if (!a) return 0;
  if (!a.keep) return 2;
  stringToUTF8(a.text, buf, cap);
  return 1;
});
EM_JS(void, pageVibrate, (int ms), { Module.phone && Module.phone.vibrate(ms); });
EM_JS(int, pageTakeShake, (), { return Module.phone && Module.phone.takeShake() ? 1 : 0; });
EM_JS(int, pageReducedMotion, (), {
  return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
// The canvas keeps its drawing buffer from frame to frame, so that a frame
// draws only what changed onto it (ShellPlatform::outputKept): asked of
// the context SDL makes (its attributes have no such setting).
EM_JS(void, keepDrawingBuffer, (), {
  const c = Module.canvas, get = c.getContext.bind(c);
  c.getContext = (type, attributes) => get(type, Object.assign({}, attributes, { preserveDrawingBuffer: true }));
});
EM_JS(void, pageCalm, (int calm), { Module.phone && Module.phone.calm(!!calm); });
// The canvas's size in pixels as SDL will make it: its CSS size times the
// pixel ratio, whole pixels cut off; width and height in one number.
EM_JS(int, pageCanvasPixels, (), {
  const r = Module.canvas.getBoundingClientRect(), k = window.devicePixelRatio || 1;
  return Math.trunc(r.width * k) * 65536 + Math.trunc(r.height * k);
});

constexpr int kTextBoxBytes = 1024;  // more than a name or a player seed can hold

std::optional<TextBoxAnswer> takeTextBox() {
  std::string text(kTextBoxBytes, '\0');
  const int a = pageTakeTextBox(text.data(), kTextBoxBytes);
  if (a == 0) return std::nullopt;
  text.resize(std::strlen(text.c_str()));
  return TextBoxAnswer{a == 1, a == 1 ? text : std::string()};
}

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

void frame(void* arg);
void wake();

ShellPlatform pagePlatform() {
  ShellPlatform p;
  p.canQuit = false;
  p.fillEdges = true;
  p.outputKept = true;
  p.stillDecorations = pageReducedMotion() != 0;
  p.saveJournal = web::offerJournal;
  p.showTextBox = [](const TextBox& b) { pageShowTextBox(b.x, b.y, b.width, b.height, b.text.c_str()); };
  p.hideTextBox = [] { pageHideTextBox(); };
  p.takeTextBox = takeTextBox;
  p.vibrate = [](int ms) { pageVibrate(ms); };
  p.takeShake = [] { return pageTakeShake() != 0; };
  p.calmChanged = [](bool calm) { pageCalm(calm ? 1 : 0); };
  p.scanner = web::pageScanner();
  p.roomWire = web::makeRoomWire;
  p.announce = [](std::string_view text) { pageSay(std::string(text).c_str()); };
  p.controlsChanged = tellControls;
  // The first frame draws as soon as its pictures are in, not at the next animation frame.
  if (auto elsewhere = web::rasterElsewhere())
    p.rasterElsewhere = [elsewhere](std::vector<engine::sdl::RasterJob> jobs, auto done) {
      elsewhere(std::move(jobs), [done](std::vector<engine::sdl::RasterJob> made) {
        done(std::move(made));
        wake();
      });
    };
  p.firstOutputPixels = [] {
    const int both = pageCanvasPixels();
    return std::pair<int, int>{both / 65536, both % 65536};
  };
  return p;
}

struct Page {
  Options options;
  FileOut out{stdout}, err{stderr};
  std::unique_ptr<engine::RandomSource> random;
  std::unique_ptr<Shell> shell;
  double last = 0;           // milliseconds of the page's clock at the last frame
  double lastSaveCheck = 0;  // milliseconds
  double openedAt = 0;  // milliseconds, as the shell opened
  bool windowed = false;
  bool opened = false;
  bool shown = false;
  bool stopped = false;
};

void stop(Page& p, const std::string& why) {
  emscripten_cancel_main_loop();
  pageStopped(why.c_str());
  p.shell.reset();
  p.stopped = true;
}

// Makes the shell and what it needs no saved files for (Shell::prepare),
// while they load.
void prepare(Page& p) {
  p.options.run.stateDir = web::kSaveDir;
  p.random = engine::makeSystemRandom();
  p.shell = std::make_unique<Shell>(p.options, *p.random, p.out, p.err, pagePlatform());
  try {
    // The backdrop, the longest of the first frame's pictures to make,
    // goes to a worker first.
    if (const auto backdrop = p.shell->backdropAhead()) web::rasterAhead(*backdrop);
    if (!p.shell->prepare()) stop(p, "exit status " + std::to_string(p.shell->status()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "baucua: %s\n", e.what());
    stop(p, e.what());
  }
}

// Opens the game once the saved files are in: the table is read from
// them as the game starts. False when it cannot start.
bool open(Page& p) {
  p.opened = true;
  p.openedAt = emscripten_get_now();
  if (p.shell->open()) return true;
  stop(p, "exit status " + std::to_string(p.shell->status()));
  return false;
}

void frame(void* arg) {
  Page& p = *static_cast<Page*>(arg);
  if (p.stopped) return;
  try {
    // The window and the fonts open on the first animation frame, while
    // the saved files load.
    if (!p.windowed) {
      p.windowed = true;
      if (!p.shell->openWindow()) return stop(p, "exit status " + std::to_string(p.shell->status()));
    }
    if (!web::savesLoaded()) return;
    if (!p.opened && !open(p)) return;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "baucua: %s\n", e.what());
    return stop(p, e.what());
  }
  const double now = emscripten_get_now();
  if (!p.shown && p.shell->waiting() && now - p.openedAt < kRasterWait * 1000) return;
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

Page* thePage = nullptr;  // the page lives as long as the tab

// Until the first frame is shown, what it waits for (the window, the saved
// files, the pictures) runs a frame as soon as it is there, in a task of
// its own, rather than at the next animation frame.
void wake() {
  if (thePage && !thePage->shown && !thePage->stopped) emscripten_async_call(frame, thePage, 0);
}
EM_JS(void, listenForWake, (), { Module.baucuaWake = () => Module._baucuaWake(); });

}  // namespace
}  // namespace baucua::app

// The table's end adds to the journal and rewrites the table: both are
// kept for the next start as well as flushed.
extern "C" EMSCRIPTEN_KEEPALIVE void baucuaWake() { baucua::app::wake(); }

extern "C" EMSCRIPTEN_KEEPALIVE void baucuaPageHidden() {
  using namespace baucua::app;
  if (!thePage || !thePage->shell || !thePage->opened) return;
  const std::string dir = web::kSaveDir;
  const std::string journal = dir + "/" + baucua::fair::kJournalFile;
  std::error_code ec;
  const std::uintmax_t before = std::filesystem::file_size(journal, ec);
  try {
    thePage->shell->endTable();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "baucua: %s\n", e.what());
  }
  web::keepForNextStart({{journal, ec ? 0 : before}, {dir + "/" + baucua::bets::kTableFile, 0}});
  web::flushSaves();
}

int main() {
  using namespace baucua::app;
  web::mountSaves();
  listenForPageHide();
  keepDrawingBuffer();
  web::startRasterWorkers();
  thePage = new Page;
  listenForWake();
  prepare(*thePage);
  emscripten_set_main_loop_arg(frame, thePage, 0, false);
  wake();  // the window opens now
  return 0;
}
