#include "engine/sdl/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace engine::sdl {
namespace {

// A strip is worth its own parse from about this many pixels on; the parse
// of a large document costs about what filling 30 000 pixels does.
constexpr long kStripPixels = 250'000;
// Each strip also steps every edge of the whole document down every row:
// a background of the game's, cut into 8 strips, took about twice the
// processor time of one drawn whole, and into 4 about 1.25 times. At 4 a
// strip of 1080x1920 takes about as long as the window takes to open, so
// the first frame's background is no later, and a busy machine has less
// to do before it.
constexpr int kMaxStrips = 4;
constexpr int kMinStripColumns = 64;

// The value of attribute `name` in the tag text, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (!starts || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(i + 1, end - i - 1);
  }
  return {};
}

// Leading number of a length in pixels ("1080", "1080px"); 0 for other units.
double pixels(std::string_view v) {
  const std::string s(v);
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  const std::string_view unit = std::string_view(s).substr(size_t(end - s.c_str()));
  return end != s.c_str() && (unit.empty() || unit == "px") ? d : 0;
}

// The root element's tag: from "<svg" to just before its closing '>'.
bool rootTag(std::string_view svg, size_t& begin, size_t& end) {
  for (size_t at = svg.find("<svg"); at != std::string_view::npos; at = svg.find("<svg", at + 1)) {
    if (at + 4 >= svg.size() || !(std::isspace(static_cast<unsigned char>(svg[at + 4])) || svg[at + 4] == '>'))
      continue;
    char quote = 0;
    for (size_t i = at + 4; i < svg.size(); ++i) {
      if (quote) {
        if (svg[i] == quote) quote = 0;
      } else if (svg[i] == '"' || svg[i] == '\'') {
        quote = svg[i];
      } else if (svg[i] == '>') {
        begin = at;
        end = (i > at && svg[i - 1] == '/') ? i - 1 : i;
        return true;
      }
    }
    return false;
  }
  return false;
}

// Whether the root element's own width and height come out positive in
// nanosvg: each is a positive length, or absent (or zero, or a percentage)
// with a view box of positive size to fall back on. SDL_image leaks the
// parsed document of a picture without one, so such a picture is refused
// before it is parsed (it would not draw anyway).
bool hasSize(std::string_view svg) {
  size_t begin = 0, end = 0;
  if (!rootTag(svg, begin, end)) return false;
  const std::string_view tag = svg.substr(begin, end - begin);
  double vx = 0, vy = 0, vw = 0, vh = 0;
  if (const std::string_view box = attribute(tag, "viewBox"); !box.empty()) {
    std::string b(box);
    std::replace(b.begin(), b.end(), ',', ' ');
    if (std::sscanf(b.c_str(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh) != 4) vw = vh = 0;
  }
  auto positive = [&](const char* name, double fallback) {
    const std::string value(attribute(tag, name));
    char* end = nullptr;
    const double d = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || d == 0 || std::string_view(end).find('%') != std::string_view::npos)
      return fallback > 0;
    return d > 0;
  };
  return positive("width", vw) && positive("height", vh);
}

struct Strip {
  size_t job;
  int left, right;  // columns
  long pixels;
};

static_assert(RasterJob::kArgb8888 == SDL_PIXELFORMAT_ARGB8888);

SDL_Surface* load(std::string_view text, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return s;
}

// Copies all of `src` into `dst` from column `left` on; both are 32-bit.
// IMG_LoadSizedSVG_RW gives ABGR8888 (RGBA32), so the usual change of
// format only swaps the red and blue bytes.
bool copyColumns(const SDL_Surface* src, SDL_Surface* dst, int left) {
  const Uint32 from = src->format->format, to = dst->format->format;
  if (src->h != dst->h || left < 0 || left + src->w > dst->w) return false;
  char* out = static_cast<char*>(dst->pixels) + long(left) * 4;
  const char* in = static_cast<const char*>(src->pixels);
  if (from == to) {
    for (int y = 0; y < src->h; ++y)
      std::memcpy(out + long(y) * dst->pitch, in + long(y) * src->pitch, size_t(src->w) * 4);
    return true;
  }
  const bool swap = (from == SDL_PIXELFORMAT_ABGR8888 && to == SDL_PIXELFORMAT_ARGB8888) ||
                    (from == SDL_PIXELFORMAT_ARGB8888 && to == SDL_PIXELFORMAT_ABGR8888);
  if (!swap) return SDL_ConvertPixels(src->w, src->h, from, in, src->pitch, to, out, dst->pitch) == 0;
  for (int y = 0; y < src->h; ++y) {
    const auto* a = reinterpret_cast<const uint8_t*>(in + long(y) * src->pitch);
    auto* b = reinterpret_cast<uint8_t*>(out + long(y) * dst->pitch);
    for (int x = 0; x < src->w; ++x, a += 4, b += 4) {
      b[0] = a[2];
      b[1] = a[1];
      b[2] = a[0];
      b[3] = a[3];
    }
  }
  return true;
}

// Renders one strip of a job (or all of it) into the job's result.
void runStrip(RasterJob& job, const Strip& s, bool whole, std::atomic<bool>& failed, std::string& error) {
  SDL_Surface* part = whole ? load(job.svg, job.width, job.height)
                            : load(svgColumns(job.svg, job.width, job.height, s.left, s.right), s.right - s.left,
                                   job.height);
  bool ok = part != nullptr;
  if (ok && whole) {
    // The whole document keeps its aspect ratio, so it may come out smaller
    // (or a pixel larger: see rasteriseAll).
    if (part->format->format == job.format) {
      job.result = std::exchange(part, nullptr);
    } else {
      job.result = SDL_CreateRGBSurfaceWithFormat(0, part->w, part->h, 32, job.format);
      ok = job.result && copyColumns(part, job.result, 0);
    }
  } else if (ok) {
    ok = part->w == s.right - s.left && copyColumns(part, job.result, s.left);
  }
  if (!ok && !failed.exchange(true)) error = part ? "the picture came out at another size or format" : SDL_GetError();
  SDL_FreeSurface(part);
}

}  // namespace

std::string svgColumns(std::string_view svg, int width, int height, int left, int right) {
  size_t begin = 0, end = 0;
  if (width <= 0 || height <= 0 || left < 0 || right > width || left >= right || !rootTag(svg, begin, end)) return {};
  const std::string_view tag = svg.substr(begin, end - begin);
  double vx = 0, vy = 0, vw = 0, vh = 0;
  if (const std::string_view box = attribute(tag, "viewBox"); !box.empty()) {
    std::string b(box);
    std::replace(b.begin(), b.end(), ',', ' ');
    if (std::sscanf(b.c_str(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh) != 4) return {};
  } else {
    vw = pixels(attribute(tag, "width"));
    vh = pixels(attribute(tag, "height"));
  }
  if (!(vw > 0) || !(vh > 0)) return {};
  // The document's own size, which IMG_LoadSizedSVG_RW fits into the size asked for.
  double dw = pixels(attribute(tag, "width")), dh = pixels(attribute(tag, "height"));
  if (!(dw > 0) || !(dh > 0)) dw = vw, dh = vh;
  if (std::fabs(dw / dh * height - width) > 0.5 || std::fabs(vw / vh * height - width) > 0.5) return {};
  const std::string_view alignment = attribute(tag, "preserveAspectRatio");
  if (!alignment.empty() && alignment.find("slice") != std::string_view::npos) return {};

  // The root tag without its size attributes, then the strip's.
  std::string root(tag);
  for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
    const std::string_view value = attribute(root, name);
    if (value.empty()) continue;
    const size_t valueAt = size_t(value.data() - root.data());
    size_t nameAt = root.rfind(name, valueAt);
    while (nameAt > 0 && std::isspace(static_cast<unsigned char>(root[nameAt - 1]))) --nameAt;
    root.erase(nameAt, valueAt + value.size() + 1 - nameAt);
  }
  char size[200];
  std::snprintf(size, sizeof size,
                " width=\"%d\" height=\"%d\" viewBox=\"%.10g %.10g %.10g %.10g\" preserveAspectRatio=\"none\"",
                right - left, height, vx + vw * left / width, vy, vw * (right - left) / width, vh);
  std::string out;
  out.reserve(svg.size() + 128);
  out.append(svg.substr(0, begin)).append(root).append(size).append(svg.substr(end));
  return out;
}

namespace {

// Resets the job and says how many strips it is cut into (0: refused, with
// its error set), making its result surface when more than one.
int plan(RasterJob& job, unsigned threads) {
  job.result = nullptr;
  job.error.clear();
  job.pieces = 0;
  job.failure = RasterJob::Failure::kNone;
  if (job.width <= 0 || job.height <= 0 || !hasSize(job.svg)) {
    job.error = job.width <= 0 || job.height <= 0
                    ? "no size"
                    : "its root <svg> element is cut short or has no positive width and height or viewBox";
    job.failure = RasterJob::Failure::kPicture;
    return 0;
  }
  // Strips pay for their extra parses only on threads of their own.
  const int n = threads == 0 ? 1 : stripCount(job.width, job.height);
  if (n > 1 && !svgColumns(job.svg, job.width, job.height, 0, job.width / n).empty())
    job.result = SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32, job.format);
  return job.pieces = job.result ? n : 1;
}

}  // namespace

int stripCount(int width, int height) {
  const long area = long(width) * height;
  const int n = int(std::clamp(area / kStripPixels, 1L, long(kMaxStrips)));
  return std::max(1, std::min(n, width / kMinStripColumns));
}

void rasteriseAll(std::span<RasterJob> jobs, unsigned threads) {
  std::vector<Strip> strips;
  std::vector<char> whole(jobs.size(), 1);
  for (size_t j = 0; j < jobs.size(); ++j) {
    const int n = plan(jobs[j], threads);
    whole[j] = n == 1;
    for (int k = 0; k < n; ++k) {
      const int left = jobs[j].width * k / n, right = jobs[j].width * (k + 1) / n;
      strips.push_back({j, left, right, long(jobs[j].height) * (right - left)});
    }
  }
  // Largest first, so that the last to finish are short.
  std::sort(strips.begin(), strips.end(), [](const Strip& a, const Strip& b) { return a.pixels > b.pixels; });

  std::vector<std::atomic<bool>> failed(jobs.size());
  std::vector<std::string> errors(jobs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < strips.size();) {
      const Strip& s = strips[i];
      runStrip(jobs[s.job], s, whole[s.job], failed[s.job], errors[s.job]);
    }
  };
  const size_t helpers = std::min<size_t>(threads, strips.size() > 0 ? strips.size() - 1 : 0);
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  for (size_t j = 0; j < jobs.size(); ++j)
    if (failed[j]) {
      SDL_FreeSurface(jobs[j].result);
      jobs[j].result = nullptr;
      jobs[j].error = errors[j].empty() ? "cannot rasterise" : errors[j];
      jobs[j].failure = RasterJob::Failure::kPicture;
    }
}

}  // namespace engine::sdl
