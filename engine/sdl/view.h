// Bau Cua engine, SDL backend: where the world lands on the screen, and which
// control lies under a point. Plain arithmetic on the world; no SDL here, so
// the mapping can be checked without a display.
#pragma once

#include "engine/types.h"
#include "engine/world.h"

namespace engine::sdl {

struct Point {
  float x = 0, y = 0;
};

// The visible world rectangle (centred on the origin, y up, in world units)
// fitted into a surface of pixels (origin top left, y down) as large as it
// goes with its aspect ratio kept. What is left over on two sides is the
// letterbox.
struct View {
  int pixelWidth = 0, pixelHeight = 0;  // the whole surface
  float worldWidth = 0, worldHeight = 0;
  float pixelsPerUnit = 0;
  float left = 0, top = 0;  // pixel position of the world's top-left corner

  static View fit(int pixelWidth, int pixelHeight, float worldWidth, float worldHeight);

  Point toPixels(Vec3 world) const;
  Point toWorld(Point pixels) const;
  // True when the pixel shows the world rather than the letterbox.
  bool showsWorld(Point pixels) const;

  friend bool operator==(const View&, const View&) = default;
};

// The control under a world point: among the shown objects with a control
// name and a press handler whose rectangle (width * |scale.x| by
// height * |scale.y|, centred on the position; rotation ignored) holds the
// point, the one drawn last: highest layer, then latest in World order.
// Null when there is none.
ObjectId controlAt(const World& world, Point worldPoint);

}  // namespace engine::sdl
