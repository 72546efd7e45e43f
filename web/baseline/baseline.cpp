// The least an SDL2 page does: a window filling the canvas and one texture
// drawn over it every animation frame. `make bench-web` measures the game
// against it.
#include <SDL.h>
#include <emscripten.h>

namespace {

struct Page {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool shown = false;
};

void frame(void* arg) {
  Page& p = *static_cast<Page*>(arg);
  for (SDL_Event e; SDL_PollEvent(&e);) {
  }
  SDL_RenderClear(p.renderer);
  SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
  SDL_RenderPresent(p.renderer);
  if (!p.shown) {
    p.shown = true;
    EM_ASM({ performance.mark('baucua-first-frame'); });
  }
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  auto* p = new Page;  // for the page's life
  p->window = SDL_CreateWindow("baseline", 0, 0, 360, 640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (p->window) p->renderer = SDL_CreateRenderer(p->window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!p->renderer) return 1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return 1;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0xb3, 0x12, 0x1b));
  p->texture = SDL_CreateTextureFromSurface(p->renderer, s);
  SDL_FreeSurface(s);
  emscripten_set_main_loop_arg(frame, p, 0, false);
  return 0;
}
