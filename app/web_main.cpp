// Bau Cua app: the game in a web page. The browser calls frame() once per
// animation frame; nothing here blocks, sleeps or starts a thread. The game's
// state lives on the heap for the page's life (a page has no exit).
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/scenes.h"
#include "app/sound_synth.h"
#include "app/web_storage.h"
#include "engine/box2d/box2d_contacts.h"
#include "engine/random.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/sdl/view.h"
#include "engine/world.h"

namespace baucua::app {
namespace {

// Paths inside the page's packed file system (see web/CMakeLists.txt).
constexpr const char* kAssets = "/assets";
constexpr const char* kFontRegular = "/fonts/DejaVuSans.ttf";
constexpr const char* kFontBold = "/fonts/DejaVuSans-Bold.ttf";
constexpr double kMaxStep = 0.25;  // seconds of world time a frame at most
constexpr double kSaveCheck = 1.0;  // seconds between looks for changed saved files

// The log names each outcome as it is drawn, before the bowl shows it: a
// page keeps it to itself.
class SilentLog final : public engine::LogSink {
 public:
  void line(std::string_view) override {}
};

struct WebGame {
  std::unique_ptr<engine::RandomSource> random = engine::makeSystemRandom();
  SilentLog log;
  std::unique_ptr<engine::ContactHook> contacts = engine::makeBox2dContacts();  // outlives the world
  engine::World world{*random, log};
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::sdl::SceneRenderer> scene;
  std::unique_ptr<engine::sdl::MixerAudio> audio;
  Uint64 last = 0;
  double lastSaveCheck = 0;  // seconds of the clock
  bool shown = false;
};

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return in ? std::move(s).str() : std::string();
}

// Tells the page that the game stopped, with the reason in words.
EM_JS(void, pageStopped, (const char* what), { Module.onAbort && Module.onAbort(UTF8ToString(what)); });

// A failure before the first frame: one line on the console, and the page
// says the game cannot start.
bool failed(const std::string& what) {
  std::cerr << "baucua: " << what << std::endl;
  pageStopped(what.c_str());
  return false;
}

void openSound(WebGame& g) {
  std::string why;
  g.audio = engine::sdl::MixerAudio::open(g.world.audio(), why);
  if (!g.audio) {
    std::cerr << "baucua: no sound (" << why << "); playing silent" << std::endl;
    return;
  }
  g.audio->addClip("open", sound::synthOpen());
  g.audio->addClip("close", sound::synthClose());
  g.audio->addClip("music", sound::synthMusic());
  g.world.audio().setBackend(g.audio.get());
  g.audio->playStarted();
}

bool start(WebGame& g) {
  web::mountSaves();
  g.world.setContactHook(g.contacts.get());
  addScenes(g.world, SceneOptions{.exitButton = false});
  g.world.setErrorSink([](std::string_view text) { std::cerr << "baucua: " << text << std::endl; });
  g.scene = std::make_unique<engine::sdl::SceneRenderer>(kViewWidth, kViewHeight);
  g.scene->setWarningSink([](std::string_view line) { std::cerr << "baucua: " << line << std::endl; });
  g.scene->setFillEdges(true);  // a phone's screen is seldom 9:16
  for (const char* stem : pictureStems()) {
    std::string text = readText(std::string(kAssets) + "/" + stem + ".svg");
    if (text.find("<svg") == std::string::npos) return failed(std::string("picture ") + stem + " is missing");
    g.scene->addPicture(stem, std::move(text));
  }
  g.world.loadScene(kMenuScene);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return failed(std::string("no canvas (") + SDL_GetError() + ")");
  // The canvas takes its size from the page's CSS; SDL follows it.
  g.window = SDL_CreateWindow("Bầu Cua Tôm Cá", 0, 0, 360, 640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (g.window) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!g.renderer) return failed(std::string("no WebGL (") + SDL_GetError() + ")");
  g.scene->attach(g.renderer);
  if (TTF_Init() != 0) return failed(std::string("no font library (") + TTF_GetError() + ")");
  if (std::string why; !g.scene->openFonts(kFontRegular, kFontBold, why)) return failed(why);
  openSound(g);
  g.last = SDL_GetPerformanceCounter();
  return true;
}

// A press at a pixel of the canvas's drawing buffer, when it lands on a
// shown control.
void pressAt(WebGame& g, float px, float py) {
  const engine::sdl::View& v = g.scene->view();
  const engine::sdl::Point p{px, py};
  if (!v.showsWorld(p)) return;
  if (const engine::Object* c = g.world.get(engine::sdl::controlAt(g.world, v.toWorld(p))))
    g.world.queuePress(c->control);
}

void handle(WebGame& g, const SDL_Event& e) {
  const engine::sdl::View& v = g.scene->view();
  if (e.type == SDL_FINGERDOWN) {
    pressAt(g, e.tfinger.x * float(v.pixelWidth), e.tfinger.y * float(v.pixelHeight));
  } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
             e.button.which != SDL_TOUCH_MOUSEID) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(g.window, &ww, &wh);
    pressAt(g, (float(e.button.x) + 0.5f) * float(v.pixelWidth) / float(std::max(ww, 1)),
            (float(e.button.y) + 0.5f) * float(v.pixelHeight) / float(std::max(wh, 1)));
  }
}

void frame(void* arg) {
  WebGame& g = *static_cast<WebGame*>(arg);
  for (SDL_Event e; SDL_PollEvent(&e);) handle(g, e);
  const Uint64 now = SDL_GetPerformanceCounter();
  const double frequency = double(SDL_GetPerformanceFrequency());
  const double dt = std::min(double(now - g.last) / frequency, kMaxStep);
  g.last = now;
  g.world.step(dt);
  const double clock = double(now) / frequency;
  if (clock - g.lastSaveCheck >= kSaveCheck) {
    g.lastSaveCheck = clock;
    web::flushSavesIfChanged();
  }
  g.scene->draw(g.world, clock);
  SDL_RenderPresent(g.renderer);
  if (!g.shown) {
    g.shown = true;
    EM_ASM({
      performance.mark('baucua-first-frame');
      Module.firstFrame && Module.firstFrame();
    });
  }
}

}  // namespace
}  // namespace baucua::app

int main() {
  using namespace baucua::app;
  try {
    auto* game = new WebGame;  // for the page's life
    if (!start(*game)) return 1;
    emscripten_set_main_loop_arg(frame, game, 0, false);
  } catch (const std::exception& e) {
    failed(e.what());
    return 1;
  }
  return 0;
}
