#include "engine/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine::sdl {
namespace {

// Whether a Wayland compositor could be reached at all. When it cannot,
// SDL is kept from trying, since libwayland's failed attempt prints a line
// of its own to standard error.
bool waylandReachable() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return (display && display[0] == '/') || (runtime && *runtime);
}

// The default window, made smaller when the screen is.
void defaultSize(const WindowDef& def, int& w, int& h) {
  w = def.defaultWidth;
  h = def.defaultHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
  const int room = usable.h - 48;  // the window's title bar
  if (h > room && room >= 160) {
    w = int(long(room) * w / h);
    h = room;
  }
}

bool startVideo(std::string& error) {
#ifdef __EMSCRIPTEN__
  // A web page has one video driver, the page's canvas.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
#endif
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool picked = asked && *asked;
  if (!picked && !waylandReachable()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL falls back to drivers whose windows nobody sees; only a driver
  // asked for by name may be one of those.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!picked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = "no screen; SDL found only its invisible \"" + std::string(driver) + "\" driver";
    return false;
  }
  return true;
}

}  // namespace

bool SdlWindow::open(const WindowDef& def, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Batching is on by default only without a driver hint; nothing draws
  // around the renderer, so it is safe either way.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  video_ = startVideo(error);
  if (!video_) return false;
#ifdef __EMSCRIPTEN__
  // The renderer draws in 2D and never tests depth; without a depth buffer
  // the page has half the drawing buffer to clear after each frame it shows.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
  width_ = def.width;
  height_ = def.height;
  if (width_ <= 0 || height_ <= 0) defaultSize(def, width_, height_);
  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // The page's one renderer draws with WebGL: a window made for it at
  // once, rather than remade by the renderer.
  windowFlags |= SDL_WINDOW_OPENGL;
#endif
  window_ = SDL_CreateWindow(def.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, windowFlags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  const Uint32 flags = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (!renderer_ && flags) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  synced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  rendererName_ = info.name ? info.name : "";
  setTextInput(false);
  return true;
}

SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (image_) IMG_Quit();
  if (video_) SDL_Quit();
}

bool SdlWindow::minimised() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }

// Window points to output pixels (they differ on high-density screens).
void SdlWindow::pointsToPixels(int x, int y, float& px, float& py) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  px = (float(x) + 0.5f) * float(dw) / float(std::max(ww, 1));
  py = (float(y) + 0.5f) * float(dh) / float(std::max(wh, 1));
}

float SdlWindow::pointsPerPixel() const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &dw, &dh);
  return float(ww) / float(std::max(dw, 1));
}

void SdlWindow::poll(Input& input) {
  input.clear();
  for (SDL_Event e; SDL_PollEvent(&e);) {
    if (e.type == SDL_QUIT) {
      input.quit = true;
    } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET ||
               (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN))) {
      input.exposed = true;
    } else if (e.type == SDL_TEXTINPUT) {
      input.text += e.text.text;
    } else if (e.type == SDL_KEYDOWN && textInput_ && e.key.keysym.sym == SDLK_v &&
               (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
      // A paste into the field being edited: the clipboard's text as typed.
      if (char* clip = SDL_GetClipboardText()) {
        input.text += clip;
        SDL_free(clip);
      }
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (const Key k = keyFromSdl(e.key.keysym.sym); k != Key::None) input.keys.push_back(k);
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
               e.button.which != SDL_TOUCH_MOUSEID) {
      // A touch also arrives as a mouse click; the finger event handles it.
      Input::Press p;
      pointsToPixels(e.button.x, e.button.y, p.x, p.y);
      input.presses.push_back(p);
    } else if (e.type == SDL_TEXTINPUT) {
      input.text += e.text.text;
    } else if (e.type == SDL_FINGERDOWN) {
      int dw = 1, dh = 1;
      SDL_GetRendererOutputSize(renderer_, &dw, &dh);
      input.presses.push_back({e.tfinger.x * float(dw), e.tfinger.y * float(dh)});
    }
  }
}

void SdlWindow::present() { SDL_RenderPresent(renderer_); }

void SdlWindow::setTextInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

bool SdlWindow::saveScreenshot(const std::string& path, std::string& error) {
#ifdef __EMSCRIPTEN__
  // A page takes no --screenshot; leaving out the PNG writer keeps its
  // download smaller.
  (void)path;
  error = "a web page saves no screenshots";
  return false;
#else
  if (!image_) image_ = (IMG_Init(IMG_INIT_PNG), true);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
  SDL_RWops* file = ok ? SDL_RWFromFile(path.c_str(), "wb") : nullptr;
  ok = file && IMG_SavePNG_RW(s, file, 0) == 0;
  if (!ok) error = SDL_GetError();
  // The last of the picture reaches the file only as it closes: a full disk
  // shows here.
  if (file && SDL_RWclose(file) != 0 && ok) {
    error = std::string(SDL_GetError()) + " (" + std::strerror(errno) + ")";
    ok = false;
  }
  SDL_FreeSurface(s);
  return ok;
#endif
}

Key keyFromSdl(int32_t key) {
  switch (key) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_m: return Key::M;
    case SDLK_f: return Key::F;
    case SDLK_w: return Key::W;
    case SDLK_1: case SDLK_KP_1: return Key::Digit1;
    case SDLK_2: case SDLK_KP_2: return Key::Digit2;
    case SDLK_3: case SDLK_KP_3: return Key::Digit3;
    case SDLK_4: case SDLK_KP_4: return Key::Digit4;
    case SDLK_5: case SDLK_KP_5: return Key::Digit5;
    case SDLK_6: case SDLK_KP_6: return Key::Digit6;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

}  // namespace engine::sdl
