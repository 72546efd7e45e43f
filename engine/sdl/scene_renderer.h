// Bau Cua engine, SDL backend: draws the world's objects with an
// SDL_Renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef __EMSCRIPTEN__
#include "engine/sdl/raster_sandbox.h"
#endif
#include "engine/sdl/svg_raster.h"
#include "engine/sdl/view.h"
#include "engine/world.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct _TTF_Font;

namespace engine::sdl {

// Draws one frame of a world onto the whole output of a renderer: the
// letterbox colour everywhere, then every shown object in draw order
// (layer, then World order), each its picture and then its label, clipped
// to the world's rectangle.
//
// Pictures are SVG documents handed over by stem (World::pictureName). Each
// is rasterised at the pixel size it is drawn and kept as a texture; the
// pictures a frame lacks are rasterised together, on several threads,
// before it draws. A new output size rasterises again, except that while
// the size keeps changing (a window being dragged) the older texture is
// stretched. Labels are rendered with the regular or bold font at their
// pixel height (label.height is the font's em size), in white, and tinted
// when drawn; a label wider than its object is rendered smaller to fit,
// except that a label that wraps (Label::wrap) is first broken into
// centred lines at the object's width, as many as its height holds.
// Textures unused for kKeepSeconds are released. A frame whose objects,
// sizes and texts are unchanged draws from the caches and allocates nothing.
class SceneRenderer {
 public:
  static constexpr double kKeepSeconds = 10.0;

  SceneRenderer(float worldWidth, float worldHeight);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The visible world's size in world units, from the next draw on (a
  // scene turned to the other orientation).
  void setWorldSize(float worldWidth, float worldHeight);

  // The SVG text of the picture with this stem. After prefetch(), only for
  // a stem not given before (the prefetch reads the others' text).
  // With `outsidePath` (the file it came from, outside our shipped
  // assets), the picture is rasterised in worker processes (RasterSandbox),
  // and a failure to draw it is fatal: failure() names the file.
  void addPicture(std::string stem, std::string svg, std::string outsidePath = {});
  // Opens the label fonts (TrueType files; TTF_Init must have run). On
  // failure returns false and sets `error` to one line naming the file.
  bool openFonts(const std::string& regular, const std::string& bold, std::string& error);
  // Whether addPicture gave one with this stem.
  bool hasPicture(std::string_view stem) const;
  void setLetterbox(uint8_t r, uint8_t g, uint8_t b) { letterbox_[0] = r, letterbox_[1] = g, letterbox_[2] = b; }
  // With fill on, a picture that covers the visible world (a background:
  // centred, unrotated, at least world-sized) is also drawn enlarged
  // behind everything to cover the whole surface, so that the letterbox
  // shows it rather than a colour. The world itself keeps its shape. Off
  // by default.
  void setFillEdges(bool fill) { fillEdges_ = fill; }
  // Objects tagged `tag` (the walking, turning decorations) are drawn again
  // at most `perSecond` times a second, at even intervals, while they are
  // all that changed: a frame where only they moved draws nothing until the
  // next of those is due. A frame with any other change draws at once, them
  // too, where they are then. 0 (the default): every frame that changed.
  void setSteadyRate(std::string tag, double perSecond);
  // With kept on, the output holds its pixels from one draw to the next
  // (nothing else draws on it or clears it, except when it is resized or
  // lost: then invalidate()): a frame draws only the rectangles that changed
  // straight onto the output, with no texture of the frame and no copy of
  // it. Off by default.
  void setOutputKept(bool kept) {
    outputKept_ = kept;
    wholeDirty_ = true;
  }
  // Pictures made on demand: asked for the SVG text of a stem that no
  // addPicture gave, once per stem; "" when there is none.
  void setPictureSource(std::function<std::string(std::string_view stem)> source) { source_ = std::move(source); }
  // Where a picture that cannot be drawn is reported, once per picture
  // (default: standard error).
  void setWarningSink(std::function<void(std::string_view)> sink) { warn_ = std::move(sink); }

  // Starts rasterising, on other threads, the pictures the world as it is
  // would draw on an output of this many pixels, so that they are ready
  // when the renderer is. The world is read only during this call.
  void prefetch(const World& world, int pixelWidth, int pixelHeight);
  // Where prefetch() sends its jobs in place of a thread of this process
  // (a page's workers): `offload` takes the jobs, whose SVG text stays
  // alive until `done`, and later calls `done` on this thread, between
  // draws, with each job's result or failure. Until then prefetching() is
  // true; a draw before that makes the pictures itself, and what comes
  // back afterwards is dropped.
  using Done = std::function<void(std::vector<RasterJob> jobs)>;
  using Offload = std::function<void(std::vector<RasterJob> jobs, Done done)>;
  void setOffload(Offload offload) { offload_ = std::move(offload); }
  // The job prefetch() would make for a picture of width x height world
  // units (unscaled), with this SVG text, in a world of worldWidth x
  // worldHeight on an output of pixelWidth x pixelHeight: for a platform to
  // start it before the world is built (a job equal to it is the same
  // picture). Its SVG text is the caller's.
  static RasterJob jobAhead(std::string_view svg, float width, float height, float worldWidth, float worldHeight,
                            int pixelWidth, int pixelHeight);
  bool prefetching() const { return prefetchPending_; }
  // The renderer to draw with; textures are made from here on.
  void attach(SDL_Renderer* renderer);

  // Draws without presenting. `now` is a monotonic clock in seconds. A frame
  // with no picture to make for what it shows makes one for a hidden object,
  // except the first frame, which makes only what it shows.
  //
  // Returns false, having drawn nothing, when nothing visible changed since
  // the last draw (no object shown, hidden, moved, resized, turned, given
  // another picture or label, no new order, view or picture), or when only
  // objects of the steady rate did and their next frame is not due: the
  // output still holds that frame, and it need not be presented again. The
  // frame is kept in a texture of the output's size, made by the first draw
  // after the first (which goes straight to the output, on the way to the
  // first picture on screen) and drawn whole then; a frame where a few objects
  // changed draws again only the rectangles they covered before and cover
  // now (every object over them, in order, clipped to them), then copies
  // that texture to the output: the same pixels as drawing all. With the
  // output kept (setOutputKept), those rectangles are drawn on the output.
  bool draw(const World& world, double now);
  // The next draw draws the whole frame (the output was lost or is read back).
  void invalidate();

  // The mapping of the last draw.
  const View& view() const { return view_; }
  // Textured quads of objects drawn by the last draw (the kept frame's copy
  // to the output not counted).
  int spritesDrawn() const { return sprites_; }
  // Sum of those quads' areas (before clipping) over the output's area, last draw.
  double quadArea() const { return quadArea_; }
  // Pictures rasterised so far (every size counts).
  int rasterised() const { return rasterised_; }
  // One line on the first picture from outside that could not be drawn
  // (it did not parse, or crashed or hung the rasteriser), naming its
  // file; empty while there is none. The caller should end then.
  const std::string& failure() const { return failure_; }

 private:
  // While the output size changed less than this many seconds ago, a picture
  // missing at the new size is drawn stretched from an older raster, and
  // nothing hidden is made.
  static constexpr double kSettleSeconds = 0.2;

  struct Raster {
    int width = 0, height = 0;  // the size asked for
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    uint32_t viewGeneration = 0;
    double lastUsed = 0;
  };
  struct Picture {
    std::string stem;
    std::string svg;
    std::string outsidePath;  // empty for our own
    std::vector<Raster> rasters;
    bool failed = false;  // reported once
  };
  struct LabelTexture {
    std::string text;
    int pixelHeight = 0, maxWidth = 0, maxHeight = 0;  // maxHeight: 0 unless wrapped
    bool bold = false;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    double lastUsed = 0;
  };
  struct Seen {
    ObjectId id;
    int layer = 0;
  };
  struct Wanted {
    int picture;  // index into pictures_
    int width, height;
  };

  // A frame whose changed rectangles cover more than this share of the
  // output is drawn whole.
  static constexpr double kMaxDirtyShare = 0.5;

  // What one object in draw order looked like when last drawn, and the
  // output pixels it may touch then.
  struct Look {
    ObjectId id;
    bool shown = false, hasImage = false, bold = false;
    engine::Picture picture;
    Vec3 position, scale;
    float rotationZ = 0, width = 0, height = 0, labelHeight = 0, labelOffset = 0;
    uint32_t color = 0;
    std::string text;
    bool operator==(const Look& o) const;
  };
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, [x0, x1) x [y0, y1); empty when x0 >= x1
  };
  void prepare(const World& world, double now);
  // Compares the world with the last draw: lastDrawn_ and bounds_ are
  // brought up to date, and the boxes of what changed (before and now) are
  // added to dirty_. False when nothing drawn differs.
  bool noteChanges(const World& world);
  void lookOf(const World& world, ObjectId id, Look& look);
  // True when the objects tagged for the steady rate are all that changed
  // since the last draw and their next frame is not yet due: the frame can wait.
  bool steadyCanWait(const World& world, double now);
  // After a draw at `now`: when the next frame of steady objects alone is due.
  void scheduleSteady(double now);
  Box boundsOf(const Look& look) const;
  void addDirty(Box b);
  // Draws every shown object in draw order onto the current target: over
  // the whole output, or only inside `region` (then only those whose
  // bounds meet it), the letterbox first.
  void drawObjects(const World& world, const Box* region, double now);
  // The texture the frames are kept in, at the output's size; null when
  // the renderer cannot draw into one.
  SDL_Texture* frameTexture();
  void dropCache();
  // Marks the textures of every shown object used, drawn this frame or not
  // (still in the cache, or a frame not drawn), so that none is released.
  void touchShown(const World& world, double now);
  void blit(SDL_Texture* t, Point centre, float w, float h, int tw, int th, float rotation, int flip);
  void drawPicture(const World& world, const Object& o, Point centre, float w, float h, const SDL_Rect& clip,
                   double now);
  void drawLabel(const Object& o, Point centre, double now);
  void updateView(double now);
  void updateOrder(const World& world);
  int pictureIndex(const World& world, engine::Picture p);
  // The picture's pixel size for object o on view v, or false if none.
  bool wanted(const World& world, const Object& o, const View& v, Wanted& w);
  // The pictures drawn on view v that have no texture yet (with a renderer).
  void collectMissing(const World& world, const View& v, std::vector<Wanted>& out, double now);
  // Makes one missing picture of a hidden object and keeps those made from
  // being released while hidden, so that showing one costs no frame.
  void warmHidden(const World& world, double now);
  // Makes a large hidden picture's texture one strip a frame (it can wait),
  // so that beside the texture only one strip's pixels are held, not a
  // whole second copy. True when it made a strip this frame; false when the
  // picture is not cut into strips or a strip failed: then it is made whole.
  bool warmInStrips(const Wanted& wanted, double now);
  void dropWarming();
  // Keeps a new texture of the picture at the wanted size (at most
  // kMaxSizesPerPicture sizes, the least recently used going first).
  void keep(Picture& picture, const Wanted& wanted, SDL_Texture* texture, double now);
  // Orders `wanted` our own pictures first and makes a job for each;
  // returns how many are our own.
  size_t makeJobs(std::vector<Wanted>& wanted, std::vector<RasterJob>& jobs);
  void runJobs(std::span<RasterJob> jobs, size_t own);
  void adopt(const std::vector<Wanted>& wanted, std::vector<RasterJob>& jobs, double now);
  Raster* findRaster(int picture, int width, int height, double now);
  bool coversWorld(const Object& o) const;
  const LabelTexture* labelTexture(const Label& label, int pixelHeight, int maxWidth, int maxHeight, double now);
  void release(double now);

  SDL_Renderer* renderer_ = nullptr;
  std::function<void(std::string_view)> warn_;
  std::function<std::string(std::string_view)> source_;
  float worldWidth_, worldHeight_;
  uint8_t letterbox_[3] = {0x3a, 0x08, 0x0c};
  bool fillEdges_ = false;
  _TTF_Font* regular_ = nullptr;
  _TTF_Font* bold_ = nullptr;
  std::unique_ptr<std::string> fontBytes_[2];  // the files of regular_ and bold_, which read from them
  static constexpr int kMaxTexture = 4096;  // until the renderer says it takes less
  int maxTexture_ = kMaxTexture;
  unsigned threads_ = 1;
  uint32_t format_ = RasterJob::kArgb8888;  // of the rasters, as the renderer likes it
#ifndef __EMSCRIPTEN__
  std::unique_ptr<RasterSandbox> sandbox_;  // made with the first picture from outside
#endif

  View view_;
  uint32_t viewGeneration_ = 0;
  double viewChangedAt_ = -1e9;
  double lastRelease_ = 0;

  std::vector<Picture> pictures_;    // by stem, as added
  std::vector<int> byWorldPicture_;  // World picture id -> index into pictures_; -1 none, -2 not looked up
  std::vector<LabelTexture> labels_;
  std::vector<Seen> seen_;           // the objects of the last draw, World order
  std::vector<uint32_t> drawOrder_;  // indices into seen_, draw order
  std::vector<Wanted> missing_;
  std::vector<RasterJob> jobs_;

  // The hidden picture being made strip by strip into `texture`.
  struct Warming {
    int picture = -1, width = 0, height = 0;
    int strips = 0, next = 0;  // strips in all, and the next to make
    uint32_t viewGeneration = 0;
    SDL_Texture* texture = nullptr;
  };
  Warming warming_;

  std::thread prefetcher_;
  std::vector<Wanted> prefetchWanted_;
  std::vector<RasterJob> prefetchJobs_;
  size_t prefetchOwn_ = 0;
  Offload offload_;
  bool prefetchPending_ = false;  // sent to offload_, not back yet
  bool prefetchArrived_ = false;  // back from offload_, not adopted yet
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // what offload_'s answer checks

  // The frame as last drawn, by draw order position: each object's look
  // and bounds; and the boxes to draw again.
  std::vector<Look> lastDrawn_;
  std::vector<Box> bounds_;
  std::vector<Box> dirty_;
  bool wholeDirty_ = true;
  uint32_t drawnGeneration_ = 0;  // viewGeneration_ of the last draw
  int drawnRasterised_ = 0;       // rasterised_ at the last draw
  SDL_Texture* frame_ = nullptr;  // the last frame, the output's size
  int frameWidth_ = 0, frameHeight_ = 0;
  const SDL_Rect* region_ = nullptr;  // the clip outside the world while drawing a region
  double touchedAt_ = -1e9;

  // The steady rate (setSteadyRate): the tag, the interval in seconds (0:
  // none), when the next frame of those objects alone is due, and a look
  // reused to compare with (its text's room kept).
  bool outputKept_ = false;  // setOutputKept
  std::string steadyTag_;
  double steadyPeriod_ = 0;
  double steadyDue_ = -1e9;
  Look steadyLook_;

  int sprites_ = 0;
  double quadArea_ = 0;
  int rasterised_ = 0;
  long drawn_ = 0;  // frames drawn
  std::string failure_;
};

}  // namespace engine::sdl
