#include "engine/sdl/scene_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>

#include "engine/excerpt.h"
#include "engine/read_file.h"
#include "engine/sdl/label_fit.h"
#include "engine/sdl/quit_signal.h"
#include "engine/sdl/raster_worker.h"

namespace engine::sdl {
namespace {

// A picture keeps at most this many sizes (more appear only while its
// object's scale animates); the least recently used goes first.
constexpr size_t kMaxSizesPerPicture = 4;
// Brightness (of 255) of the background drawn beyond the world's edges.
constexpr uint8_t kEdgeShade = 150;
#ifndef __EMSCRIPTEN__
// Worker processes for pictures from outside, at most.
constexpr unsigned kMaxWorkers = 4;
#endif

SDL_Texture* toTexture(SDL_Renderer* r, SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

SceneRenderer::SceneRenderer(float worldWidth, float worldHeight)
    : worldWidth_(worldWidth), worldHeight_(worldHeight) {
  warn_ = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); };
#ifdef __EMSCRIPTEN__
  threads_ = 0;  // a page without cross-origin isolation has one thread
#else
  threads_ = std::max(1u, std::thread::hardware_concurrency()) - 1;
#endif
}

SceneRenderer::~SceneRenderer() {
  if (prefetcher_.joinable()) prefetcher_.join();
  dropWarming();
  for (RasterJob& j : prefetchJobs_) SDL_FreeSurface(j.result);
  for (Picture& p : pictures_)
    for (Raster& r : p.rasters) SDL_DestroyTexture(r.texture);
  for (LabelTexture& l : labels_) SDL_DestroyTexture(l.texture);
  dropCache();
  if (regular_) TTF_CloseFont(regular_);
  if (bold_) TTF_CloseFont(bold_);
}

void SceneRenderer::addPicture(std::string stem, std::string svg, std::string outsidePath) {
#ifndef __EMSCRIPTEN__
  if (!outsidePath.empty() && !sandbox_)
    sandbox_ = std::make_unique<RasterSandbox>(std::vector<std::string>{"/proc/self/exe", kRasterWorkerFlag});
#endif
  for (Picture& p : pictures_)
    if (p.stem == stem) {
      p.svg = std::move(svg);
      p.outsidePath = std::move(outsidePath);
      return;
    }
  pictures_.push_back(Picture{std::move(stem), std::move(svg), std::move(outsidePath), {}, false});
  byWorldPicture_.clear();
}

bool SceneRenderer::hasPicture(std::string_view stem) const {
  for (const Picture& p : pictures_)
    if (p.stem == stem) return true;
  return false;
}

namespace {

constexpr size_t kMaxFontBytes = size_t(64) << 20;

// Opens the font file at `path` from memory: the whole file is read into
// `bytes`, which must outlive the font. FreeType then reads its glyphs
// from memory rather than a seek and a read at a time through the system
// (on the web each of those was a call out to the page: about 1 ms of
// the first frame).
TTF_Font* openFontFile(const std::string& path, std::string& bytes, std::string& error) {
  std::string why;
  if (!engine::readRegularFile(path, kMaxFontBytes, bytes, why)) {
    error = "cannot open font " + path + " (" + why + ")";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The size is set per label; this one only opens the face.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 32) : nullptr;
  if (!font) error = "cannot open font " + path + " (" + TTF_GetError() + ")";
  return font;
}

}  // namespace

bool SceneRenderer::openFonts(const std::string& regular, const std::string& bold, std::string& error) {
  auto regularBytes = std::make_unique<std::string>(), boldBytes = std::make_unique<std::string>();
  TTF_Font* r = openFontFile(regular, *regularBytes, error);
  if (!r) return false;
  TTF_Font* b = openFontFile(bold, *boldBytes, error);
  if (!b) {
    TTF_CloseFont(r);
    return false;
  }
  if (regular_) TTF_CloseFont(regular_);
  if (bold_) TTF_CloseFont(bold_);
  regular_ = r;
  bold_ = b;
  fontBytes_[0] = std::move(regularBytes);
  fontBytes_[1] = std::move(boldBytes);
  for (LabelTexture& l : labels_) SDL_DestroyTexture(l.texture);
  labels_.clear();
  return true;
}

void SceneRenderer::attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  // A quit while waiting on a worker ends the wait (see runJobs).
  watchQuitSignals();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return;
  if (info.max_texture_width > 0 && info.max_texture_height > 0)
    maxTexture_ = std::min({kMaxTexture, info.max_texture_width, info.max_texture_height});
  // The rasteriser's own order is ABGR8888: where the renderer takes it
  // too, in any place of its list (the page's WebGL renderer has it second),
  // no picture is copied to swap its bytes.
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888) format_ = SDL_PIXELFORMAT_ABGR8888;
}

int SceneRenderer::pictureIndex(const World& world, engine::Picture p) {
  if (p.isEmpty()) return -1;
  const size_t id = size_t(p.id);
  if (id >= byWorldPicture_.size()) byWorldPicture_.resize(std::max(world.pictureCount(), id + 1), -2);
  int& index = byWorldPicture_[id];
  if (index == -2) {
    const std::string_view stem = world.pictureName(p);
    index = -1;
    for (size_t i = 0; i < pictures_.size(); ++i)
      if (pictures_[i].stem == stem) index = int(i);
    if (index < 0 && source_)
      if (std::string svg = source_(stem); !svg.empty()) {
        pictures_.push_back(Picture{std::string(stem), std::move(svg), {}, {}, false});  // made here: our own
        index = int(pictures_.size()) - 1;
      }
    if (index < 0) warn_("no picture \"" + std::string(stem) + "\" was loaded; it draws as nothing");
  }
  return index >= 0 && !pictures_[size_t(index)].failed ? index : -1;
}

namespace {

// A side of `pixels` as a raster's whole pixels, for a renderer whose
// textures take at most `most` a side.
int rasterSide(float pixels, int most) { return std::clamp(int(std::lround(pixels)), 1, most); }

}  // namespace

bool SceneRenderer::wanted(const World& world, const Object& o, const View& v, Wanted& w) {
  if (!o.hasImage || o.picture.isEmpty()) return false;
  const float pw = o.width * std::fabs(o.scale.x) * v.pixelsPerUnit;
  const float ph = o.height * std::fabs(o.scale.y) * v.pixelsPerUnit;
  if (!(pw >= 0.5f && ph >= 0.5f)) return false;
  w.picture = pictureIndex(world, o.picture);
  w.width = rasterSide(pw, maxTexture_);
  w.height = rasterSide(ph, maxTexture_);
  return w.picture >= 0;
}

RasterJob SceneRenderer::jobAhead(std::string_view svg, float width, float height, float worldWidth, float worldHeight,
                                  int pixelWidth, int pixelHeight) {
  const View v = View::fit(pixelWidth, pixelHeight, worldWidth, worldHeight);
  RasterJob job;
  job.svg = svg;
  job.width = rasterSide(width * v.pixelsPerUnit, kMaxTexture);
  job.height = rasterSide(height * v.pixelsPerUnit, kMaxTexture);
  return job;
}

SceneRenderer::Raster* SceneRenderer::findRaster(int picture, int width, int height, double now) {
  Picture& pic = pictures_[size_t(picture)];
  Raster* latest = nullptr;
  for (Raster& r : pic.rasters) {
    if (r.width == width && r.height == height) {
      r.lastUsed = now;
      r.viewGeneration = viewGeneration_;
      return &r;
    }
    if (!latest || r.lastUsed > latest->lastUsed) latest = &r;
  }
  if (latest && now - viewChangedAt_ < kSettleSeconds) {
    latest->lastUsed = now;
    return latest;
  }
  return nullptr;
}

void SceneRenderer::collectMissing(const World& world, const View& v, std::vector<Wanted>& out, double now) {
  out.clear();
  world.forEachObject([&](ObjectId id, const Object& o) {
    Wanted w;
    if (!wanted(world, o, v, w) || !world.isShown(id)) return;
    if (renderer_) {
      bool have = false;
      for (const Raster& r : pictures_[size_t(w.picture)].rasters) have |= r.width == w.width && r.height == w.height;
      // A resize in progress stretches what there is rather than wait.
      if (have || (!pictures_[size_t(w.picture)].rasters.empty() && now - viewChangedAt_ < kSettleSeconds))
        return;
    }
    for (const Wanted& x : out)
      if (x.picture == w.picture && x.width == w.width && x.height == w.height) return;
    out.push_back(w);
  });
}

size_t SceneRenderer::makeJobs(std::vector<Wanted>& wanted, std::vector<RasterJob>& jobs) {
  const auto own = std::stable_partition(wanted.begin(), wanted.end(), [&](const Wanted& w) {
    return pictures_[size_t(w.picture)].outsidePath.empty();
  });
  jobs.resize(wanted.size());
  for (size_t i = 0; i < wanted.size(); ++i) {
    jobs[i] = RasterJob{};
    jobs[i].svg = pictures_[size_t(wanted[i].picture)].svg;
    jobs[i].width = wanted[i].width;
    jobs[i].height = wanted[i].height;
    jobs[i].format = format_;
  }
  return size_t(own - wanted.begin());
}

void SceneRenderer::runJobs(std::span<RasterJob> jobs, size_t own) {
#ifdef __EMSCRIPTEN__
  // A page starts no processes; its pictures all come from its own packed
  // folder, and any other is drawn here too.
  (void)own;
  rasteriseAll(jobs, threads_);
#else
  rasteriseAll(jobs.first(own), threads_);
  if (own < jobs.size() && sandbox_)
    sandbox_->rasteriseAll(jobs.subspan(own), std::min(kMaxWorkers, threads_ + 1), quitSignalled);
#endif
}

void SceneRenderer::adopt(const std::vector<Wanted>& wanted, std::vector<RasterJob>& jobs, double now) {
  for (size_t i = 0; i < wanted.size() && i < jobs.size(); ++i) {
    Picture& pic = pictures_[size_t(wanted[i].picture)];
    if (jobs[i].failure == RasterJob::Failure::kStopped) continue;  // the game is quitting
    if (!jobs[i].result && !pic.outsidePath.empty()) {
      if (failure_.empty()) failure_ = "cannot draw picture " + engine::excerpt(pic.outsidePath) + " (" + jobs[i].error + ")";
      pic.failed = true;
      continue;
    }
    SDL_Surface* surface = std::exchange(jobs[i].result, nullptr);
    SDL_Texture* texture = toTexture(renderer_, surface);
    if (!texture) {
      if (!pic.failed)
        warn_("cannot draw picture \"" + pic.stem + "\" at " + std::to_string(wanted[i].width) + "x" +
              std::to_string(wanted[i].height) + " (" + (surface ? SDL_GetError() : jobs[i].error) +
              "); it draws as nothing");
      pic.failed = true;
      continue;
    }
    keep(pic, wanted[i], texture, now);
  }
}

void SceneRenderer::keep(Picture& pic, const Wanted& wanted, SDL_Texture* texture, double now) {
  ++rasterised_;
  if (pic.rasters.size() >= kMaxSizesPerPicture) {
    auto oldest = std::min_element(pic.rasters.begin(), pic.rasters.end(),
                                   [](const Raster& a, const Raster& b) { return a.lastUsed < b.lastUsed; });
    SDL_DestroyTexture(oldest->texture);
    pic.rasters.erase(oldest);
  }
  Raster r{wanted.width, wanted.height, texture, 0, 0, viewGeneration_, now};
  SDL_QueryTexture(texture, nullptr, nullptr, &r.textureWidth, &r.textureHeight);
  pic.rasters.push_back(r);
}

void SceneRenderer::setWorldSize(float worldWidth, float worldHeight) {
  if (worldWidth == worldWidth_ && worldHeight == worldHeight_) return;
  worldWidth_ = worldWidth;
  worldHeight_ = worldHeight;
  view_.pixelWidth = view_.pixelHeight = 0;  // the next draw fits the view again
}

void SceneRenderer::prefetch(const World& world, int pixelWidth, int pixelHeight) {
#ifdef __EMSCRIPTEN__
  // No thread to work beside the caller: without somewhere to send them,
  // the first frame rasterises.
  if (!offload_) return;
#endif
  if (prefetcher_.joinable() || prefetchPending_ || prefetchArrived_) return;
  const View v = View::fit(pixelWidth, pixelHeight, worldWidth_, worldHeight_);
  collectMissing(world, v, prefetchWanted_, 0);
  prefetchOwn_ = makeJobs(prefetchWanted_, prefetchJobs_);
  if (!offload_) {
    prefetcher_ = std::thread([this] { runJobs(prefetchJobs_, prefetchOwn_); });
    return;
  }
  // Pictures from outside are for the worker processes: the first frame makes them.
  prefetchWanted_.resize(prefetchOwn_);
  prefetchJobs_.resize(prefetchOwn_);
  if (prefetchJobs_.empty()) return;
  prefetchPending_ = true;
  offload_(prefetchJobs_, [this, alive = std::weak_ptr<int>(alive_)](std::vector<RasterJob> jobs) {
    if (alive.expired() || !prefetchPending_ || jobs.size() != prefetchJobs_.size()) {
      for (RasterJob& j : jobs) SDL_FreeSurface(j.result);
      return;
    }
    prefetchJobs_ = std::move(jobs);
    prefetchPending_ = false;
    prefetchArrived_ = true;
  });
}

const SceneRenderer::LabelTexture* SceneRenderer::labelTexture(const Label& label, int pixelHeight, int maxWidth,
                                                              int maxHeight, double now) {
  for (LabelTexture& l : labels_)
    if (l.pixelHeight == pixelHeight && l.maxWidth == maxWidth && l.maxHeight == maxHeight && l.bold == label.bold &&
        l.text == label.text) {
      l.lastUsed = now;
      return l.texture ? &l : nullptr;
    }
  TTF_Font* font = label.bold ? bold_ : regular_;
  LabelTexture made{label.text, pixelHeight, maxWidth, maxHeight, label.bold, nullptr, 0, 0, now};
  if (font) {
    made.texture = toTexture(renderer_, renderFitted(font, label.text, pixelHeight, maxWidth, maxHeight));
    if (made.texture) SDL_QueryTexture(made.texture, nullptr, nullptr, &made.width, &made.height);
  }
  labels_.push_back(std::move(made));
  return labels_.back().texture ? &labels_.back() : nullptr;
}

void SceneRenderer::release(double now) {
  const bool settled = now - viewChangedAt_ >= kSettleSeconds;
  for (Picture& p : pictures_)
    std::erase_if(p.rasters, [&](Raster& r) {
      const bool drop = now - r.lastUsed > kKeepSeconds || (settled && r.viewGeneration != viewGeneration_);
      if (drop) SDL_DestroyTexture(r.texture);
      return drop;
    });
  std::erase_if(labels_, [&](LabelTexture& l) {
    const bool drop = now - l.lastUsed > kKeepSeconds;
    if (drop) SDL_DestroyTexture(l.texture);
    return drop;
  });
}

bool SceneRenderer::coversWorld(const Object& o) const {
  constexpr float kSlack = 1e-3f;  // world units
  return o.rotationZ == 0 && std::fabs(o.position.x) < kSlack && std::fabs(o.position.y) < kSlack &&
         o.width * std::fabs(o.scale.x) > worldWidth_ - kSlack && o.height * std::fabs(o.scale.y) > worldHeight_ - kSlack;
}

void SceneRenderer::updateView(double now) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
  if (w == view_.pixelWidth && h == view_.pixelHeight) return;
  view_ = View::fit(w, h, worldWidth_, worldHeight_);
  ++viewGeneration_;
  // The first view is no resize: rasterise at once.
  viewChangedAt_ = viewGeneration_ == 1 ? -1e9 : now;
}

void SceneRenderer::updateOrder(const World& world) {
  bool changed = false;
  size_t n = 0;
  world.forEachObject([&](ObjectId id, const Object& o) {
    if (n < seen_.size()) {
      Seen& s = seen_[n];
      if (!(s.id == id) || s.layer != o.layer) {
        s = {id, o.layer};
        changed = true;
      }
    } else {
      seen_.push_back({id, o.layer});
      changed = true;
    }
    ++n;
  });
  if (n != seen_.size()) {
    seen_.resize(n);
    changed = true;
  }
  if (!changed) return;
  drawOrder_.resize(n);
  std::iota(drawOrder_.begin(), drawOrder_.end(), 0u);
  // Keys are unique (layer, World position), so an unstable sort is exact.
  std::sort(drawOrder_.begin(), drawOrder_.end(), [&](uint32_t a, uint32_t b) {
    return seen_[a].layer != seen_[b].layer ? seen_[a].layer < seen_[b].layer : a < b;
  });
}

// Everything a frame needs before it draws: the view, the pictures the
// prefetch made, the draw order, the release of unused textures, and the
// pictures this frame lacks.
void SceneRenderer::prepare(const World& world, double now) {
  updateView(now);
  if (prefetcher_.joinable() || prefetchArrived_ || prefetchPending_) {
    if (prefetcher_.joinable()) prefetcher_.join();
    // Still out (prefetchPending_): this frame makes them, and they are
    // dropped when they come.
    if (!prefetchPending_) adopt(prefetchWanted_, prefetchJobs_, now);
    else prefetchJobs_.clear();
    prefetchPending_ = prefetchArrived_ = false;
    prefetchWanted_ = {};
    prefetchJobs_ = {};
  }
  updateOrder(world);
  if (now - lastRelease_ >= 1.0 || lastRelease_ == 0) {
    release(now);
    lastRelease_ = now;
  }
  collectMissing(world, view_, missing_, now);
  if (!missing_.empty()) {
    // Two statements: makeJobs resizes jobs_, so the span must be taken after.
    const size_t own = makeJobs(missing_, jobs_);
    runJobs(jobs_, own);
    adopt(missing_, jobs_, now);
  } else if (drawn_ > 0) {
    // Not in the first frame: it is on the way to the first picture on
    // screen, and hidden objects can wait for the frames after it.
    warmHidden(world, now);
  }
}

void SceneRenderer::blit(SDL_Texture* t, Point centre, float w, float h, int tw, int th, float rotation, int flip) {
  SDL_FRect dst;
  if (rotation == 0 && flip == SDL_FLIP_NONE && tw == int(std::lround(w)) && th == int(std::lround(h))) {
    // Unrotated at its own size: whole pixels, so it stays sharp.
    dst = {std::round(centre.x - float(tw) * 0.5f), std::round(centre.y - float(th) * 0.5f), float(tw), float(th)};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  } else {
    dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // SDL turns clockwise on a y-down screen; the world turns counter-clockwise.
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -double(rotation), nullptr, SDL_RendererFlip(flip));
  }
  ++sprites_;
  quadArea_ += double(w) * h;
}

// The object's picture at its drawn size w x h pixels around `centre`; a
// picture that covers the world is also drawn, dimmed, out to the edges
// of an output of another shape when fillEdges_ is on.
void SceneRenderer::drawPicture(const World& world, const Object& o, Point centre, float w, float h,
                                const SDL_Rect& clip, double now) {
  Wanted want;
  if (!wanted(world, o, view_, want)) return;
  const Raster* r = findRaster(want.picture, want.width, want.height, now);
  if (!r) return;
  if (fillEdges_ && coversWorld(o) && (view_.left >= 0.5f || view_.top >= 0.5f)) {
    const float k = std::max(float(view_.pixelWidth) / w, float(view_.pixelHeight) / h);
    // Dimmed, so that the edges read as surroundings of the world.
    SDL_RenderSetClipRect(renderer_, region_);
    SDL_SetTextureColorMod(r->texture, kEdgeShade, kEdgeShade, kEdgeShade);
    blit(r->texture, centre, w * k, h * k, r->textureWidth, r->textureHeight, 0, 0);
    SDL_SetTextureColorMod(r->texture, 255, 255, 255);
    SDL_RenderSetClipRect(renderer_, &clip);
  }
  const int flip = (o.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (o.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
  blit(r->texture, centre, w, h, r->textureWidth, r->textureHeight, o.rotationZ, flip);
}

// The object's label, centred on it (shifted by its offset), fitted into
// the object's drawn width of w pixels.
void SceneRenderer::drawLabel(const Object& o, Point centre, double now) {
  const float ppu = view_.pixelsPerUnit;
  const int px = labelPixels(o, view_);
  if (px < 1) return;
  const float shift = o.label.offsetX * std::fabs(o.scale.x) * ppu;
  const int maxWidth = labelRoom(o, view_);
  const Point at{centre.x + shift, centre.y};
  const int maxHeight = labelDepth(o, view_);
  if (const LabelTexture* l = labelTexture(o.label, std::min(px, maxTexture_), maxWidth, maxHeight, now)) {
    const uint32_t c = o.label.color;
    SDL_SetTextureColorMod(l->texture, uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8));
    SDL_SetTextureAlphaMod(l->texture, uint8_t(c));
    blit(l->texture, at, float(l->width), float(l->height), l->width, l->height, o.rotationZ, 0);
  }
}

bool SceneRenderer::draw(const World& world, double now) {
  if (!renderer_) return false;
  prepare(world, now);
  if (now - touchedAt_ >= 1.0) touchShown(world, now);
  // A stretched picture is replaced once the size settles: draw whole until then.
  const bool settling = now - viewChangedAt_ < kSettleSeconds;
  if (drawnGeneration_ != viewGeneration_ || drawnRasterised_ != rasterised_ || settling || drawn_ == 0)
    wholeDirty_ = true;
  if (steadyCanWait(world, now)) return false;
  if (!noteChanges(world) && !wholeDirty_) return false;
  scheduleSteady(now);
  drawnGeneration_ = viewGeneration_;
  drawnRasterised_ = rasterised_;
  sprites_ = 0;
  quadArea_ = 0;
  double dirtyArea = 0;
  for (const Box& b : dirty_) dirtyArea += double(b.x1 - b.x0) * (b.y1 - b.y0);
  if (dirtyArea > kMaxDirtyShare * view_.pixelWidth * view_.pixelHeight) wholeDirty_ = true;
  // The first frame goes straight to the output: making the texture the
  // frames are kept in costs tens of milliseconds on the way to the first
  // picture on screen. The next frame that draws makes it, and draws whole.
  SDL_Texture* kept = outputKept_ || drawn_ == 0 ? nullptr : frameTexture();
  if (kept && SDL_SetRenderTarget(renderer_, kept) != 0) kept = nullptr;
  if (wholeDirty_ || (!kept && !outputKept_)) {
    drawObjects(world, nullptr, now);
  } else {
    for (const Box& b : dirty_) drawObjects(world, &b, now);
  }
  if (kept) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, kept, nullptr, nullptr);
  }
  // Without a kept frame (in a texture or on the output) every frame after
  // the first is drawn whole.
  wholeDirty_ = !kept && !outputKept_ && drawn_ > 0;
  dirty_.clear();
  if (view_.pixelWidth > 0) quadArea_ /= double(view_.pixelWidth) * view_.pixelHeight;
  ++drawn_;
  return true;
}

}  // namespace engine::sdl
