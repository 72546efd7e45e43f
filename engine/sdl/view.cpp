/*
 * Maps a world rectangle, centred on the origin with y up, into a pixel area with y down at one
 * scale for both axes, and finds the topmost pressable control. controlAt compares in world units,
 * so a pixel position must go through toWorld first.
 */
#include "engine/sdl/view.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

View View::fit(int pixelWidth, int pixelHeight, float worldWidth, float worldHeight) {
  View v;
  v.pixelWidth = pixelWidth;
  v.pixelHeight = pixelHeight;
  v.worldWidth = worldWidth;
  v.worldHeight = worldHeight;
  if (pixelWidth <= 0 || pixelHeight <= 0 || !(worldWidth > 0) || !(worldHeight > 0)) return v;
  // The tighter axis sets the scale and the other gets equal bars: 9 x 16 units in 1080 x 2400
  // pixels give min(120, 150) = 120, left 0 and top 240.
  v.pixelsPerUnit = std::min(float(pixelWidth) / worldWidth, float(pixelHeight) / worldHeight);
  v.left = (float(pixelWidth) - worldWidth * v.pixelsPerUnit) * 0.5f;
  v.top = (float(pixelHeight) - worldHeight * v.pixelsPerUnit) * 0.5f;
  return v;
}

Point View::toPixels(Vec3 w) const {
  return {left + (w.x + worldWidth * 0.5f) * pixelsPerUnit, top + (worldHeight * 0.5f - w.y) * pixelsPerUnit};
}

Point View::toWorld(Point p) const {
  if (!(pixelsPerUnit > 0)) return {};
  return {(p.x - left) / pixelsPerUnit - worldWidth * 0.5f, worldHeight * 0.5f - (p.y - top) / pixelsPerUnit};
}

bool View::showsWorld(Point p) const {
  // Right and bottom edges are exclusive; points in the bars fail.
  return pixelsPerUnit > 0 && p.x >= left && p.y >= top && p.x < left + worldWidth * pixelsPerUnit &&
         p.y < top + worldHeight * pixelsPerUnit;
}

ObjectId controlAt(const World& world, Point at) {
  ObjectId best;
  // Means nothing while best is null, so a control on a negative layer can still win.
  int bestLayer = 0;
  world.forEachObject([&](ObjectId id, const Object& o) {
    if (o.control.empty() || !o.onPress) return;
    // A mirrored object has a negative scale, which without fabs would make it unhittable.
    const float hw = o.width * std::fabs(o.scale.x) * 0.5f;
    const float hh = o.height * std::fabs(o.scale.y) * 0.5f;
    if (std::fabs(at.x - o.position.x) > hw || std::fabs(at.y - o.position.y) > hh) return;
    // Later in World order draws later, so a tie in layer goes to it.
    if ((best.isNull() || o.layer >= bestLayer) && world.isShown(id)) {
      best = id;
      bestLayer = o.layer;
    }
  });
  return best;
}

}  // namespace engine::sdl
