// The floor for the window benchmark: the least a program can do to show
// the same number of textured quads a frame as the game, with bare SDL2.
// It opens a window and a renderer (vsync off), makes a few textures, and
// draws N alpha-blended quads a frame: the first fills the window like a
// background, the others are squares sized so that all of them together
// cover --quad-area times the window, each drawn at its texture's own size.
// It prints the same JSON line as `baucua --bench-frames`.
//
//   baucua_floor [--frames N] [--size WxH] [--sprites N] [--quad-area A]
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/median.h"
#include "engine/sdl/process_clock.h"

namespace {

struct Args {
  int frames = 300;
  int width = 1080, height = 1920;
  int sprites = 14;
  double quadArea = 1.8;  // the quads' total area over the window's
};

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string k = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (k == "--frames")
      a.frames = std::atoi(v);
    else if (k == "--sprites")
      a.sprites = std::atoi(v);
    else if (k == "--quad-area")
      a.quadArea = std::atof(v);
    else if (k == "--size") {
      if (std::sscanf(v, "%dx%d", &a.width, &a.height) != 2) return false;
    } else
      return false;
  }
  return a.frames > 0 && a.sprites > 0 && a.width > 0 && a.height > 0 && a.quadArea > 0;
}

// An opaque vertical gradient, or a soft-edged disk of one colour.
SDL_Texture* makeTexture(SDL_Renderer* r, int w, int h, bool disk, Uint8 red, Uint8 green, Uint8 blue) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const float cx = float(w) * 0.5f, cy = float(h) * 0.5f, radius = float(std::min(w, h)) * 0.5f;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      Uint8* p = row + x * 4;
      const float shade = 0.6f + 0.4f * float(y) / float(h);
      p[0] = Uint8(float(red) * shade);
      p[1] = Uint8(float(green) * shade);
      p[2] = Uint8(float(blue) * shade);
      float alpha = 1;
      if (disk) alpha = std::clamp(radius - std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy), 0.0f, 1.0f);
      p[3] = Uint8(alpha * 255);
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  engine::sdl::processMilliseconds();
  Args a;
  if (!parse(argc, argv, a)) {
    std::fprintf(stderr, "usage: baucua_floor [--frames N] [--size WxH] [--sprites N] [--quad-area A]\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "baucua_floor: no display available (%s)\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, a.width, a.height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "baucua_floor: no display available (%s)\n", SDL_GetError());
    return 2;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);

  const int others = a.sprites - 1;
  int side = w / 8;
  if (others > 0 && a.quadArea > 1)
    side = std::max(1, int(std::lround(std::sqrt((a.quadArea - 1) * double(w) * h / others))));
  side = std::min({side, w, h});
  SDL_Texture* background = makeTexture(renderer, w, h, false, 200, 30, 30);
  SDL_Texture* disks[3] = {makeTexture(renderer, side, side, true, 250, 200, 60),
                           makeTexture(renderer, side, side, true, 240, 240, 230),
                           makeTexture(renderer, side, side, true, 60, 160, 90)};
  // The squares on a grid of cells, spread over the window.
  std::vector<SDL_FRect> quads;
  const int columns = std::max(1, int(std::ceil(std::sqrt(double(std::max(others, 1)) * w / h))));
  const int rows = std::max(1, (others + columns - 1) / columns);
  for (int i = 0; i < others; ++i) {
    const float cx = (float(i % columns) + 0.5f) * float(w) / float(columns);
    const float cy = (float(i / columns) + 0.5f) * float(h) / float(rows);
    quads.push_back({std::round(cx - float(side) / 2), std::round(cy - float(side) / 2), float(side), float(side)});
  }
  const SDL_FRect full{0, 0, float(w), float(h)};

  std::vector<double> frameMs;
  frameMs.reserve(size_t(a.frames));
  const double frequency = double(SDL_GetPerformanceFrequency());
  double startupMs = -1;
  int sprites = 0;
  double area = 0;
  for (int f = 0; f < a.frames; ++f) {
    const Uint64 begin = SDL_GetPerformanceCounter();
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) f = a.frames;
    SDL_SetRenderDrawColor(renderer, 58, 8, 12, 255);
    SDL_RenderClear(renderer);
    sprites = 0;
    area = 0;
    SDL_RenderCopyF(renderer, background, nullptr, &full);
    ++sprites;
    area += double(w) * h;
    for (size_t i = 0; i < quads.size(); ++i) {
      SDL_RenderCopyF(renderer, disks[i % 3], nullptr, &quads[i]);
      ++sprites;
      area += double(quads[i].w) * quads[i].h;
    }
    SDL_RenderPresent(renderer);
    if (startupMs < 0) startupMs = engine::sdl::processMilliseconds();
    frameMs.push_back(double(SDL_GetPerformanceCounter() - begin) / frequency * 1e3);
  }
  // The first frame belongs to start-up, as in the game's measurement.
  if (frameMs.size() > 1) frameMs.erase(frameMs.begin());
  std::printf(
      "{\"startup_ms\":%.3f,\"frame_ms_median\":%.4f,\"frames\":%d,\"sprites\":%d,\"quad_area\":%.3f,"
      "\"renderer\":\"%s\"}\n",
      startupMs, engine::median(frameMs), a.frames, sprites, area / (double(w) * h), info.name ? info.name : "");

  for (SDL_Texture* t : disks) SDL_DestroyTexture(t);
  SDL_DestroyTexture(background);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
