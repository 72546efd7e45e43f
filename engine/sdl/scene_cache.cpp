// SceneRenderer's kept frame: which objects changed since the last draw,
// the rectangles they touched, and drawing only those again.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sdl/scene_renderer.h"

namespace engine::sdl {
namespace {

constexpr int kMargin = 2;  // pixels round a box: filtering and rounding spill over


}  // namespace

bool SceneRenderer::Look::operator==(const Look& o) const {
  return id == o.id && shown == o.shown && hasImage == o.hasImage && bold == o.bold && picture == o.picture &&
         position == o.position && scale == o.scale && rotationZ == o.rotationZ && width == o.width &&
         height == o.height && labelHeight == o.labelHeight && labelOffset == o.labelOffset && color == o.color &&
         text == o.text;
}

// The pixels the object may touch: its picture and its label, turned, with
// a margin; the whole output for a background drawn out to the edges.
SceneRenderer::Box SceneRenderer::boundsOf(const Look& look) const {
  if (!look.shown) return {};
  const float ppu = view_.pixelsPerUnit;
  const Point centre = view_.toPixels(look.position);
  const float w = look.width * std::fabs(look.scale.x) * ppu, h = look.height * std::fabs(look.scale.y) * ppu;
  const double turn = double(look.rotationZ) * std::numbers::pi / 180;
  const float c = float(std::fabs(std::cos(turn))), s = float(std::fabs(std::sin(turn)));
  float x0 = centre.x, x1 = centre.x, y0 = centre.y, y1 = centre.y;
  auto add = [&](Point at, float hw, float hh) {
    const float ex = c * hw + s * hh, ey = s * hw + c * hh;
    x0 = std::min(x0, at.x - ex), x1 = std::max(x1, at.x + ex);
    y0 = std::min(y0, at.y - ey), y1 = std::max(y1, at.y + ey);
  };
  if (look.hasImage) add(centre, w * 0.5f, h * 0.5f);
  if (!look.text.empty()) {
    // A label is fitted to the object's width; its line is at most twice its em size high.
    const float px = look.labelHeight * std::fabs(look.scale.y) * ppu;
    const float shift = look.labelOffset * std::fabs(look.scale.x) * ppu;
    add({centre.x + shift, centre.y}, std::max(w * 0.5f, px) + px * 0.25f, px);
  }
  return {int(std::floor(x0)) - kMargin, int(std::floor(y0)) - kMargin, int(std::ceil(x1)) + kMargin,
          int(std::ceil(y1)) + kMargin};
}

// Adds a box to draw again, clipped to the world (the letterbox round it
// does not change), merged with any it meets.
void SceneRenderer::addDirty(Box b) {
  const float ppu = view_.pixelsPerUnit;
  const Box world{int(std::lround(view_.left)), int(std::lround(view_.top)),
                  int(std::lround(view_.left)) + int(std::lround(view_.worldWidth * ppu)),
                  int(std::lround(view_.top)) + int(std::lround(view_.worldHeight * ppu))};
  if (fillEdges_ && (b.x0 < world.x0 || b.y0 < world.y0 || b.x1 > world.x1 || b.y1 > world.y1)) {
    wholeDirty_ = true;  // the background's edges out there
    return;
  }
  b = {std::max(b.x0, world.x0), std::max(b.y0, world.y0), std::min(b.x1, world.x1), std::min(b.y1, world.y1)};
  if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
  for (size_t i = 0; i < dirty_.size();) {
    const Box& d = dirty_[i];
    if (d.x0 < b.x1 && b.x0 < d.x1 && d.y0 < b.y1 && b.y0 < d.y1) {
      b = {std::min(b.x0, d.x0), std::min(b.y0, d.y0), std::max(b.x1, d.x1), std::max(b.y1, d.y1)};
      dirty_.erase(dirty_.begin() + std::ptrdiff_t(i));
      i = 0;  // the grown box may meet one seen already
    } else {
      ++i;
    }
  }
  dirty_.push_back(b);
}

// Every field is set, so that a Look kept for reuse keeps its text's room.
void SceneRenderer::lookOf(const World& world, ObjectId id, Look& look) {
  const Object* o = world.get(id);
  const bool shown = o && world.isShown(id);
  const bool labelled = shown && !o->label.text.empty();
  look.id = id;
  look.shown = shown;
  look.hasImage = shown && o->hasImage && !o->picture.isEmpty();
  look.picture = shown ? o->picture : engine::Picture{};
  look.position = shown ? o->position : Vec3{};
  look.scale = shown ? o->scale : Vec3{};
  look.rotationZ = shown ? o->rotationZ : 0;
  look.width = shown ? o->width : 0;
  look.height = shown ? o->height : 0;
  if (labelled) look.text = o->label.text;
  else look.text.clear();
  look.bold = labelled && o->label.bold;
  look.labelHeight = labelled ? o->label.height : 0;
  look.labelOffset = labelled ? o->label.offsetX : 0;
  look.color = labelled ? o->label.color : 0;
}

bool SceneRenderer::noteChanges(const World& world) {
  const size_t n = drawOrder_.size();
  if (lastDrawn_.size() != n) {
    lastDrawn_.assign(n, Look{});
    bounds_.assign(n, Box{});
    wholeDirty_ = true;
  }
  bool changed = false;
  for (size_t k = 0; k < n; ++k) {
    Look look;
    lookOf(world, seen_[drawOrder_[k]].id, look);
    if (look == lastDrawn_[k]) continue;
    changed = true;
    const Box now = boundsOf(look);
    if (!wholeDirty_) {
      addDirty(bounds_[k]);
      addDirty(now);
    }
    lastDrawn_[k] = std::move(look);
    bounds_[k] = now;
  }
  return changed;
}

void SceneRenderer::drawObjects(const World& world, const Box* region, double now) {
  const SDL_Rect area = region ? SDL_Rect{region->x0, region->y0, region->x1 - region->x0, region->y1 - region->y0}
                               : SDL_Rect{0, 0, view_.pixelWidth, view_.pixelHeight};
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, letterbox_[0], letterbox_[1], letterbox_[2], 255);
  if (region) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &area);
  } else {
    SDL_RenderClear(renderer_);
  }
  const float ppu = view_.pixelsPerUnit;
  if (!(ppu > 0)) return;
  SDL_Rect clip{int(std::lround(view_.left)), int(std::lround(view_.top)),
                int(std::lround(view_.worldWidth * ppu)), int(std::lround(view_.worldHeight * ppu))};
  // Boxes lie inside the world (addDirty), so this is never empty.
  if (region && !SDL_IntersectRect(&clip, &area, &clip)) return;
  region_ = region ? &area : nullptr;
  SDL_RenderSetClipRect(renderer_, &clip);
  for (size_t k = 0; k < drawOrder_.size(); ++k) {
    const ObjectId id = seen_[drawOrder_[k]].id;
    const Object* o = world.get(id);
    if (!o || !world.isShown(id)) continue;
    if (region && k < bounds_.size()) {
      const Box& b = bounds_[k];
      if (!(b.x0 < region->x1 && region->x0 < b.x1 && b.y0 < region->y1 && region->y0 < b.y1)) continue;
    }
    const Point centre = view_.toPixels(o->position);
    const float w = o->width * std::fabs(o->scale.x) * ppu, h = o->height * std::fabs(o->scale.y) * ppu;
    drawPicture(world, *o, centre, w, h, clip, now);
    if (!o->label.text.empty()) drawLabel(*o, centre, now);
  }
  region_ = nullptr;
}

SDL_Texture* SceneRenderer::frameTexture() {
  const int w = view_.pixelWidth, h = view_.pixelHeight;
  if (frame_ && frameWidth_ == w && frameHeight_ == h) return frame_;
  dropCache();
  wholeDirty_ = true;
  if (w <= 0 || h <= 0 || w > maxTexture_ || h > maxTexture_ || !SDL_RenderTargetSupported(renderer_)) return nullptr;
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!frame_) return nullptr;
  // Opaque (the letterbox is under everything): copied as it is.
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  frameWidth_ = w, frameHeight_ = h;
  return frame_;
}

void SceneRenderer::dropCache() {
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  frameWidth_ = frameHeight_ = 0;
}

void SceneRenderer::invalidate() {
  lastDrawn_.clear();
  bounds_.clear();
  dirty_.clear();
  wholeDirty_ = true;
}

void SceneRenderer::touchShown(const World& world, double now) {
  touchedAt_ = now;
  world.forEachObject([&](ObjectId id, const Object& o) {
    if (!world.isShown(id)) return;
    Wanted w;
    if (wanted(world, o, view_, w))
      for (Raster& r : pictures_[size_t(w.picture)].rasters)
        if (r.width == w.width && r.height == w.height) r.lastUsed = now;
    if (!o.label.text.empty())
      for (LabelTexture& l : labels_)
        if (l.bold == o.label.bold && l.text == o.label.text) l.lastUsed = now;
  });
}

}  // namespace engine::sdl
