#include "engine/sdl/label_fit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// Lines at maxWidth, at the font's size less a tenth at a time while they
// overflow the room; the font is left at the size drawn.
SDL_Surface* renderWrapped(TTF_Font* font, const std::string& text, int pixels, int maxWidth, int maxHeight,
                           LabelFit& f) {
  int size = pixels;
  TTF_SetFontSize(font, size);
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kWhite, maxWidth);
  while (s && (s->h > maxHeight || s->w > maxWidth) && size > 1) {
    SDL_FreeSurface(s);
    size = std::max(1, size * 9 / 10);
    TTF_SetFontSize(font, size);
    s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kWhite, maxWidth);
  }
  if (!s) return nullptr;
  f.fontPixels = size;
  f.width = s->w;
  f.height = s->h;
  return s;
}

// One line, shrunk in proportion when wider than maxWidth; false when the
// font cannot measure it. The font is left at the size drawn.
bool fitLine(TTF_Font* font, const std::string& text, int pixels, int maxWidth, LabelFit& f) {
  f.fontPixels = pixels;
  TTF_SetFontSize(font, pixels);
  if (TTF_SizeUTF8(font, text.c_str(), &f.width, &f.height) != 0) return false;
  if (maxWidth > 0 && f.width > maxWidth) {
    f.fontPixels = std::max(1, int(std::floor(double(pixels) * maxWidth / f.width)));
    // Glyphs do not scale exactly: a pixel smaller while still too wide.
    for (;;) {
      TTF_SetFontSize(font, f.fontPixels);
      if (TTF_SizeUTF8(font, text.c_str(), &f.width, &f.height) != 0) return false;
      if (f.width <= maxWidth || f.fontPixels <= 1) break;
      --f.fontPixels;
    }
  }
  return true;
}

// Whether the text wraps: a wrapping label wider than its room.
bool wraps(TTF_Font* font, const std::string& text, int pixels, int maxWidth, int maxHeight) {
  if (maxHeight <= 0 || maxWidth <= 0) return false;
  int w = 0, h = 0;
  TTF_SetFontSize(font, pixels);
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w > maxWidth;
}

}  // namespace

int labelPixels(const Object& o, const View& v) {
  return int(std::lround(o.label.height * std::fabs(o.scale.y) * v.pixelsPerUnit));
}

int labelRoom(const Object& o, const View& v) {
  const float ppu = v.pixelsPerUnit;
  const float w = o.width * std::fabs(o.scale.x) * ppu;
  const float shift = o.label.offsetX * std::fabs(o.scale.x) * ppu;
  return std::max(1, int(std::lround(w - 2 * std::fabs(shift))));
}

int labelDepth(const Object& o, const View& v) {
  if (!o.label.wrap) return 0;
  return std::max(1, int(std::lround(o.height * std::fabs(o.scale.y) * v.pixelsPerUnit)));
}

LabelFit fitText(TTF_Font* font, const std::string& text, int pixels, int maxWidth, int maxHeight) {
  LabelFit f;
  if (!font || pixels < 1) return f;
  f.maxWidth = maxWidth;
  if (wraps(font, text, pixels, maxWidth, maxHeight)) {
    SDL_Surface* s = renderWrapped(font, text, pixels, maxWidth, maxHeight, f);
    if (!s) return {};
    SDL_FreeSurface(s);
    return f;
  }
  return fitLine(font, text, pixels, maxWidth, f) ? f : LabelFit{};
}

SDL_Surface* renderFitted(TTF_Font* font, const std::string& text, int pixels, int maxWidth, int maxHeight,
                          LabelFit* fit) {
  LabelFit f;
  if (!font || pixels < 1) return nullptr;
  f.maxWidth = maxWidth;
  SDL_Surface* s = nullptr;
  if (wraps(font, text, pixels, maxWidth, maxHeight))
    s = renderWrapped(font, text, pixels, maxWidth, maxHeight, f);
  else if (fitLine(font, text, pixels, maxWidth, f))
    s = TTF_RenderUTF8_Blended(font, text.c_str(), kWhite);
  if (fit) *fit = s ? f : LabelFit{};
  return s;
}

}  // namespace engine::sdl
