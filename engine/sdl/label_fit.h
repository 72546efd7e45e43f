// Bau Cua engine, SDL backend: the size a label is drawn at. A label is
// rendered at its glyph height in pixels, and smaller when its text is
// wider than its object, so that it fits; a wrapping label breaks into
// lines at the object's width first and shrinks only when the lines
// overflow its height. The renderer and the tests that check texts fit
// their places share this one measure.
#pragma once

#include <string>

#include "engine/sdl/view.h"
#include "engine/world.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

struct LabelFit {
  int fontPixels = 0;      // the glyph height drawn (the font's size), after any shrink
  int width = 0, height = 0;  // the rendered text's box
  int maxWidth = 0;        // the room across: the object's width less twice the label's offset
};

// The label's glyph height in pixels on view v before any shrink.
int labelPixels(const Object& o, const View& v);
// The room across the label of o on view v, in pixels.
int labelRoom(const Object& o, const View& v);
// The room down a wrapping label of o on view v, in pixels; 0 (one line)
// for a label that does not wrap.
int labelDepth(const Object& o, const View& v);
// How `text` is drawn at glyph height `pixels` in a room `maxWidth` wide
// (0: no limit) and, when wrapping, `maxHeight` high (0: one line) with
// `font`: one line shrunk in proportion when wider; wrapped lines shrunk
// in steps of a tenth while they overflow. All zero when the font cannot
// measure it.
LabelFit fitText(_TTF_Font* font, const std::string& text, int pixels, int maxWidth, int maxHeight = 0);
// The text drawn white as fitText measures it (the caller owns the
// surface; null when it cannot be drawn), with the fit in `fit` if given.
SDL_Surface* renderFitted(_TTF_Font* font, const std::string& text, int pixels, int maxWidth, int maxHeight,
                          LabelFit* fit = nullptr);

}  // namespace engine::sdl
