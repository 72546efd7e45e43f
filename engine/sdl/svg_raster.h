// Bau Cua engine, SDL backend: SVG documents to pixels, on several threads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine::sdl {

// One picture to rasterise: the SVG text (which must stay alive until the
// batch is done) and the size asked for, in pixels.
struct RasterJob {
  std::string_view svg;
  int width = 0, height = 0;
  // The result's SDL_PixelFormatEnum: ARGB8888 (the first texture format
  // of most renderers, so that making the texture copies no pixels twice)
  // or ABGR8888.
  uint32_t format = kArgb8888;
  SDL_Surface* result = nullptr;  // the caller frees it
  std::string error;              // set when result is null
  int pieces = 0;                 // strips it was rendered in; 1 when whole
  // Why result is null: the picture itself (it does not parse, or has no
  // size), the worker process that rasterised it (crashed, ran out of
  // time or memory; see RasterSandbox), or a quit signal while waiting.
  enum class Failure { kNone, kPicture, kWorker, kStopped };
  Failure failure = Failure::kNone;

  static constexpr uint32_t kArgb8888 = 0x16362004u;  // SDL_PIXELFORMAT_ARGB8888
};

// Rasterises every job with IMG_LoadSizedSVG_RW, which keeps the document's
// aspect ratio inside the size asked for, rounding up in float arithmetic:
// a side may come out one pixel more than asked (whose last row or column
// is all but empty). A large picture whose aspect
// ratio matches its size is cut into vertical strips, each rendered from
// the same document through a sub-rectangle of its view box, so that one
// picture spreads over several threads. Vertical, because nanosvg steps
// each edge down the rows in fixed point from where the edge starts: a
// strip that began below an edge's start would place it up to a pixel
// away from where the rows above left it, a visible seam. Side by side,
// every strip steps every edge from the same row, and the strips join
// without a seam (a pixel differs by at most 2 of 255, premultiplied,
// from a whole render).
// Uses up to `threads` threads besides the caller's, which waits; with
// none, every picture is rendered whole.
// A document whose root <svg> element is cut short, or gives no positive
// width and height (directly or through its viewBox), is refused unparsed.
void rasteriseAll(std::span<RasterJob> jobs, unsigned threads);

// How many vertical strips rasteriseAll cuts a picture of width x height
// pixels into when it has threads to spare (1: it is drawn whole), if its
// document can be cut (svgColumns); strip k of n covers the columns
// [width * k / n, width * (k + 1) / n).
int stripCount(int width, int height);

// The SVG text showing only columns [left, right) of the document drawn
// at width x height pixels, as a document of (right - left) x height
// pixels; empty when the root element has no usable size or view box, or
// its aspect ratio is not that of width x height.
std::string svgColumns(std::string_view svg, int width, int height, int left, int right);

}  // namespace engine::sdl
