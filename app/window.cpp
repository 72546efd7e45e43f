#include "app/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "app/scenes.h"
#include "app/script.h"
#include "app/sound_synth.h"
#include "engine/box2d/box2d_contacts.h"
#include "engine/read_file.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/process_clock.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/sdl/view.h"
#include "engine/world.h"

namespace baucua::app {
namespace {

constexpr const char* kTitle = "Bầu Cua Tôm Cá";
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kDefaultWidth = 540, kDefaultHeight = 960;  // window points
constexpr double kMaxStep = 0.25;                         // seconds of world time a frame at most
constexpr double kScriptTail = 1.0;                       // seconds after the last scripted press
constexpr double kTimeSlack = 1e-9;
constexpr size_t kMaxPictureBytes = size_t(4) << 20;
// Shortest frame without vsync, seconds: keeps a display that does not
// wait for its refresh from spinning a core.
constexpr double kMinUnsyncedFrame = 1.0 / 240.0;

struct KeyBinding {
  SDL_Keycode key;
  const char* control;
};
constexpr KeyBinding kGameKeys[] = {{SDLK_SPACE, "play"},  {SDLK_RETURN, "play"},    {SDLK_KP_ENTER, "play"},
                                    {SDLK_m, "sound"},     {SDLK_ESCAPE, "back"},    {SDLK_BACKSPACE, "back"},
                                    {SDLK_AC_BACK, "back"}};
constexpr KeyBinding kMenuKeys[] = {{SDLK_RETURN, "play"}, {SDLK_KP_ENTER, "play"}, {SDLK_f, "fight"},
                                    {SDLK_m, "sound"},     {SDLK_ESCAPE, "exit"},    {SDLK_AC_BACK, "exit"}};

const char* keyControl(std::string_view scene, SDL_Keycode key) {
  const bool menu = scene == kMenuScene;
  const KeyBinding* begin = menu ? std::begin(kMenuKeys) : std::begin(kGameKeys);
  const KeyBinding* end = menu ? std::end(kMenuKeys) : std::end(kGameKeys);
  for (const KeyBinding* k = begin; k != end; ++k)
    if (k->key == key) return k->control;
  return nullptr;
}

// The window's world keeps its debug log to itself: the log names each
// outcome as it is drawn, before the bowl shows it.
class SilentLog final : public engine::LogSink {
 public:
  void line(std::string_view) override {}
};

// Everything SDL, released in the reverse order of making.
struct Session {
  engine::World& world;
  std::thread synth;
  bool video = false, ttf = false, image = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::sdl::SceneRenderer> scene;
  std::unique_ptr<engine::sdl::MixerAudio> audio;

  explicit Session(engine::World& w) : world(w) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (synth.joinable()) synth.join();
    world.audio().setBackend(nullptr);
    audio.reset();
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (image) IMG_Quit();
    if (ttf) TTF_Quit();
    if (video) SDL_Quit();
  }
};

bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& why) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
    why = SDL_GetError();
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = s && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) why = SDL_GetError();
  SDL_FreeSurface(s);
  return ok;
}

// Whether a Wayland compositor could be reached at all. When it cannot,
// SDL is kept from trying, since libwayland's failed attempt prints a line
// of its own to standard error.
bool waylandReachable() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return (display && display[0] == '/') || (runtime && *runtime);
}

// The default window: portrait 9:16, made smaller when the screen is.
void defaultSize(int& w, int& h) {
  w = kDefaultWidth;
  h = kDefaultHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
  const int room = usable.h - 48;  // the window's title bar
  if (h > room && room >= 160) {
    h = room;
    w = h * 9 / 16;
  }
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + long(mid), v.end());
  if (v.size() % 2) return v[mid];
  const double upper = v[mid];
  return (*std::max_element(v.begin(), v.begin() + long(mid)) + upper) / 2;
}

}  // namespace

const char* defaultAssetDir() { return BAUCUA_DEFAULT_ASSETS; }

int runWindow(const Options& o, engine::RandomSource& random, std::ostream& out, std::ostream& err) {
  auto fail = [&](const std::string& line, int status = 2) {
    err << "baucua: " << line << "\n";
    err.flush();
    return status;
  };

  SilentLog log;
  const auto contacts = engine::makeBox2dContacts();  // outlives the world
  engine::World world(random, log);
  world.setContactHook(contacts.get());
  addScenes(world);

  const std::string scene = o.run.scene.empty() ? kMenuScene : o.run.scene;
  if (!world.hasScene(scene)) return fail("unknown scene \"" + scene + "\"; the scenes are " + quotedSceneNames(world));
  if (o.run.seconds || o.run.dump || o.run.dumpEvery)
    return fail("--seconds, --dump and --dump-every work only with --headless");
  const bool bench = o.benchFrames.has_value();
  if (bench && (!o.run.script.empty() || !o.screenshot.empty()))
    return fail("--bench-frames runs alone, without --script or --screenshot");

  Script script;
  if (!o.run.script.empty()) {
    script = loadScript(o.run.script);
    if (!script.error.empty()) return fail(script.error);
  }
  const bool timed = !o.run.script.empty() || !o.screenshot.empty();
  const double endTime = (script.events.empty() ? 0.0 : script.events.back().time) + kScriptTail;
  // A handler's failure ends a scripted or measured run; a person playing
  // sees it on standard error and plays on.
  std::string failure;
  world.setErrorSink([&](std::string_view text) {
    if (timed || bench) {
      if (failure.empty()) failure = text;
    } else {
      err << "baucua: " << text << "\n";
    }
  });

  // Every picture and both fonts must be there before a window opens.
  const std::string assets = o.assets.empty() ? defaultAssetDir() : o.assets;
  // Pictures from an asset folder named on the command line are outside input.
  std::vector<std::tuple<std::string, std::string, std::string>> pictures;
  for (const char* stem : pictureStems()) {
    const std::string path = assets + "/" + stem + ".svg";
    std::string text, why;
    if (!engine::readRegularFile(path, kMaxPictureBytes, text, why))
      return fail("cannot read picture " + path + " (" + why + ")");
    if (text.find("<svg") == std::string::npos) return fail("picture " + path + " is not an SVG document");
    pictures.emplace_back(stem, std::move(text), o.assets.empty() ? std::string() : path);
  }
  for (const char* font : {kFontRegular, kFontBold})
    if (std::ifstream f(font, std::ios::binary); !f || f.peek() == std::char_traits<char>::eof())
      return fail(std::string("cannot read font ") + font + " (" + (f ? "empty file" : std::strerror(errno)) +
                  "; install fonts-dejavu-core)");

  // The sounds take tens of milliseconds to compute: they are made while
  // the window opens (the session joins that thread before they go).
  std::vector<int16_t> openSound, closeSound, music;
  Session s(world);
  s.synth = std::thread([&] {
    openSound = sound::synthOpen();
    closeSound = sound::synthClose();
    music = sound::synthMusic();
  });

  // The scene is built first so that its pictures can be rasterised while
  // the window and the renderer are made; its music starts once the mixer
  // is open.
  world.loadScene(scene);
  int width = o.width, height = o.height;
  const bool sized = width > 0 && height > 0;
  if (!sized) width = kDefaultWidth, height = kDefaultHeight;
  s.scene = std::make_unique<engine::sdl::SceneRenderer>(kViewWidth, kViewHeight);
  s.scene->setWarningSink([&err](std::string_view line) { err << "baucua: " << line << "\n"; });
  for (auto& [stem, text, outside] : pictures) s.scene->addPicture(stem, std::move(text), std::move(outside));
  pictures.clear();
  // Output pixels are window points on most screens; where they are not,
  // the first frame rasterises again at its real size.
  s.scene->prefetch(world, width, height);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Batching is on by default only without a driver hint; this code never
  // draws around the renderer, so it is safe either way.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  auto noDisplay = [&](const std::string& what) {
    return fail("no display available (" + what + "); use --headless to run without a window");
  };
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool pickedDriver = asked && *asked;
  if (!pickedDriver && !waylandReachable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
  s.video = true;
  // SDL falls back to drivers whose windows nobody sees; only a driver
  // asked for by name may be one of those.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !pickedDriver && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return noDisplay("no screen; SDL found only its invisible \"" + std::string(driver) + "\" driver");

  if (!sized) defaultSize(width, height);
  s.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.window) return noDisplay(SDL_GetError());
  SDL_SetWindowMinimumSize(s.window, 90, 160);

  const Uint32 flags = bench ? 0 : SDL_RENDERER_PRESENTVSYNC;
  s.renderer = SDL_CreateRenderer(s.window, -1, flags);
  if (!s.renderer && flags) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  if (!s.renderer) return noDisplay(SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(s.renderer, &info);
  const bool synced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  s.scene->attach(s.renderer);

  if (TTF_Init() != 0) return fail(std::string("cannot start the font library (") + TTF_GetError() + ")");
  s.ttf = true;
  if (std::string why; !s.scene->openFonts(kFontRegular, kFontBold, why)) return fail(why);
  if (!o.screenshot.empty()) {
    IMG_Init(IMG_INIT_PNG);
    s.image = true;
  }

  {
    std::string why;
    s.audio = engine::sdl::MixerAudio::open(world.audio(), why);
    s.synth.join();
    if (s.audio) {
      s.audio->addClip("open", std::move(openSound));
      s.audio->addClip("close", std::move(closeSound));
      s.audio->addClip("music", std::move(music));
      world.audio().setBackend(s.audio.get());
      s.audio->playStarted();
    } else {
      err << "baucua: no sound (" << why << "); playing silent\n";
    }
  }

  const double frequency = double(SDL_GetPerformanceFrequency());
  auto seconds = [&](Uint64 ticks) { return double(ticks) / frequency; };
  std::vector<double> frameMs;
  if (bench) frameMs.reserve(size_t(*o.benchFrames));
  double startupMs = -1;
  size_t nextEvent = 0;
  Uint64 last = SDL_GetPerformanceCounter();

  // A press at a pixel of the output, when it lands on a shown control.
  auto pressAt = [&](float px, float py) {
    const engine::sdl::View& v = s.scene->view();
    const engine::sdl::Point p{px, py};
    if (!v.showsWorld(p)) return;
    if (const engine::Object* c = world.get(engine::sdl::controlAt(world, v.toWorld(p))))
      world.queuePress(c->control);
  };
  // Window points to output pixels (they differ on high-density screens).
  auto toPixels = [&](int x, int y, float& px, float& py) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(s.window, &ww, &wh);
    SDL_GetRendererOutputSize(s.renderer, &dw, &dh);
    px = (float(x) + 0.5f) * float(dw) / float(std::max(ww, 1));
    py = (float(y) + 0.5f) * float(dh) / float(std::max(wh, 1));
  };

  for (;;) {
    const Uint64 begin = SDL_GetPerformanceCounter();
    for (SDL_Event e; SDL_PollEvent(&e);) {
      switch (e.type) {
        case SDL_QUIT:
          return 0;
        case SDL_KEYDOWN:
          if (!e.key.repeat)
            if (const char* control = keyControl(world.sceneName(), e.key.keysym.sym)) world.queuePress(control);
          break;
        case SDL_MOUSEBUTTONDOWN:
          // A touch also arrives as a mouse click; the finger event handles it.
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            float px, py;
            toPixels(e.button.x, e.button.y, px, py);
            pressAt(px, py);
          }
          break;
        case SDL_FINGERDOWN: {
          const engine::sdl::View& v = s.scene->view();
          pressAt(e.tfinger.x * float(v.pixelWidth), e.tfinger.y * float(v.pixelHeight));
          break;
        }
        default:
          break;
      }
    }

    const double dt = std::min(seconds(begin - last), kMaxStep);
    last = begin;
    // A scripted press goes in at the first frame at or after its time.
    const double frameTime = world.time() + dt;
    for (; nextEvent < script.events.size() && script.events[nextEvent].time <= frameTime + kTimeSlack; ++nextEvent) {
      const ScriptEvent& ev = script.events[nextEvent];
      if (!world.queuePress(ev.button)) {
        std::ostringstream line;
        line << "script line " << ev.line << ": no button \"" << ev.button << "\" in scene \"" << world.sceneName()
             << "\" at " << ev.time << " s";
        return fail(line.str());
      }
    }
    world.step(dt);
    if (!failure.empty()) return fail(failure, 1);
    if (world.quitRequested()) return 0;

    s.scene->draw(world, seconds(begin));
    if (!s.scene->failure().empty()) return fail(s.scene->failure());
    const bool done = timed && world.time() + kTimeSlack >= endTime;
    if (done && !o.screenshot.empty()) {
      if (std::string why; !saveScreenshot(s.renderer, o.screenshot, why))
        return fail("cannot save the screenshot " + o.screenshot + " (" + why + ")");
    }
    SDL_RenderPresent(s.renderer);
    if (startupMs < 0) startupMs = engine::sdl::processMilliseconds();
    if (done) return 0;

    const Uint64 end = SDL_GetPerformanceCounter();
    if (bench) {
      frameMs.push_back(seconds(end - begin) * 1e3);
      if (frameMs.size() >= size_t(*o.benchFrames)) {
        // The first frame rasterises the scene; it belongs to start-up.
        if (frameMs.size() > 1) frameMs.erase(frameMs.begin());
        char line[512];
        std::snprintf(line, sizeof line,
                      "{\"startup_ms\":%.3f,\"frame_ms_median\":%.4f,\"frames\":%d,\"sprites\":%d,"
                      "\"quad_area\":%.3f,\"renderer\":\"%s\"}",
                      startupMs, median(frameMs), *o.benchFrames, s.scene->spritesDrawn(), s.scene->quadArea(),
                      info.name ? info.name : "");
        out << line << "\n";
        out.flush();
        return 0;
      }
    } else if (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MINIMIZED) {
      SDL_WaitEventTimeout(nullptr, 50);
    } else if (!synced && seconds(end - begin) < kMinUnsyncedFrame) {
      SDL_Delay(Uint32((kMinUnsyncedFrame - seconds(end - begin)) * 1000) + 1);
    }
  }
}

}  // namespace baucua::app
