// Bau Cua engine, SDL backend: the size a label is drawn at. A label is
// rendered at its glyph height in pixels, and smaller when its text is
// wider than its object, so that it fits; the renderer and the tests that
// check texts fit their places share this one measure.
#pragma once

#include <string>

#include "engine/sdl/view.h"
#include "engine/world.h"

struct _TTF_Font;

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
// How `text` is drawn at glyph height `pixels` in a room `maxWidth` wide
// (0: no limit) with `font`: shrunk in proportion when wider. Sets the
// font's size to the one drawn. All zero when the font cannot measure it.
LabelFit fitText(_TTF_Font* font, const std::string& text, int pixels, int maxWidth);

}  // namespace engine::sdl
