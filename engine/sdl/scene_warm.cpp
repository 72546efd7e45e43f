// SceneRenderer's warming of hidden pictures: in the idle frames after the
// first, so that showing them costs no frame.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/sdl/scene_renderer.h"

namespace engine::sdl {

void SceneRenderer::warmHidden(const World& world, double now) {
  if (now - viewChangedAt_ < kSettleSeconds) return;  // sizes are still changing
  missing_.clear();
  world.forEachObject([&](ObjectId id, const Object& o) {
    Wanted w;
    if (world.isShown(id) || !wanted(world, o, view_, w)) return;
    for (Raster& r : pictures_[size_t(w.picture)].rasters)
      if (r.width == w.width && r.height == w.height) {
        r.lastUsed = now;
        r.viewGeneration = viewGeneration_;
        return;
      }
    if (missing_.empty()) missing_.push_back(w);
  });
  if (missing_.empty()) {
    dropWarming();
    return;
  }
  if (warmInStrips(missing_.front(), now)) return;
  const size_t own = makeJobs(missing_, jobs_);
  runJobs(jobs_, own);
  adopt(missing_, jobs_, now);
}

void SceneRenderer::dropWarming() {
  if (warming_.texture) SDL_DestroyTexture(warming_.texture);
  warming_ = {};
}

bool SceneRenderer::warmInStrips(const Wanted& w, double now) {
  Picture& pic = pictures_[size_t(w.picture)];
  if (warming_.texture && (warming_.picture != w.picture || warming_.width != w.width ||
                           warming_.height != w.height || warming_.viewGeneration != viewGeneration_))
    dropWarming();
  if (!warming_.texture) {
    // Only where a shown picture is cut the same way, so that both draw the
    // same pixels.
    const int n = threads_ > 0 ? stripCount(w.width, w.height) : 1;
    if (n < 2 || !pic.outsidePath.empty() || svgColumns(pic.svg, w.width, w.height, 0, w.width / n).empty())
      return false;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, w.width, w.height);
    if (!t) return false;
    warming_ = {w.picture, w.width, w.height, n, 0, viewGeneration_, t};
  }
  // The next strip, whole, on this thread: a strip's time is the frame's.
  const int k = warming_.next, left = w.width * k / warming_.strips;
  const SDL_Rect columns{left, 0, w.width * (k + 1) / warming_.strips - left, w.height};
  const std::string svg = svgColumns(pic.svg, w.width, w.height, left, left + columns.w);
  RasterJob strip;
  strip.svg = svg;
  strip.width = columns.w;
  strip.height = w.height;
  strip.format = format_;
  rasteriseAll({&strip, 1}, 0);
  const bool ok = strip.result && strip.result->w == columns.w && strip.result->h == columns.h &&
                  SDL_UpdateTexture(warming_.texture, &columns, strip.result->pixels, strip.result->pitch) == 0;
  SDL_FreeSurface(strip.result);
  if (!ok) {
    dropWarming();
    return false;  // made whole instead
  }
  if (++warming_.next < warming_.strips) return true;
  SDL_SetTextureBlendMode(warming_.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(warming_.texture, SDL_ScaleModeLinear);
  keep(pic, w, std::exchange(warming_.texture, nullptr), now);
  warming_ = {};
  return true;
}

}  // namespace engine::sdl
