#include "engine/sdl/label_fit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

int labelPixels(const Object& o, const View& v) {
  return int(std::lround(o.label.height * std::fabs(o.scale.y) * v.pixelsPerUnit));
}

int labelRoom(const Object& o, const View& v) {
  const float ppu = v.pixelsPerUnit;
  const float w = o.width * std::fabs(o.scale.x) * ppu;
  const float shift = o.label.offsetX * std::fabs(o.scale.x) * ppu;
  return std::max(1, int(std::lround(w - 2 * std::fabs(shift))));
}

LabelFit fitText(TTF_Font* font, const std::string& text, int pixels, int maxWidth) {
  LabelFit f;
  if (!font || pixels < 1) return f;
  f.fontPixels = pixels;
  f.maxWidth = maxWidth;
  TTF_SetFontSize(font, pixels);
  if (TTF_SizeUTF8(font, text.c_str(), &f.width, &f.height) != 0) return {};
  if (maxWidth > 0 && f.width > maxWidth) {
    f.fontPixels = std::max(1, int(std::floor(double(pixels) * maxWidth / f.width)));
    TTF_SetFontSize(font, f.fontPixels);
    if (TTF_SizeUTF8(font, text.c_str(), &f.width, &f.height) != 0) return {};
  }
  return f;
}

}  // namespace engine::sdl
