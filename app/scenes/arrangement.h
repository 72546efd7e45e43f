// Bau Cua app: a scene's two arrangements. Upright (portrait) is how every
// scene is built; a scene with a landscape arrangement moves the same
// objects to their places in a wider world when the screen is wider than
// tall, and back again, so that a turn mid-round keeps every object's
// state: stakes, the bowl open or closed, what is shown.
#pragma once

#include <span>
#include <vector>

#include "engine/world.h"

namespace baucua::app {

enum class Orientation { Portrait, Landscape };

// The visible world of a landscape arrangement: x in [-9.6, 9.6], y in
// [-5.4, 5.4] (16:9), so that a phone held sideways shows it at the scale
// an upright phone shows the upright world.
inline constexpr float kWideViewWidth = 19.2f;
inline constexpr float kWideViewHeight = 10.8f;

// Every label reads at least this high in landscape (world units; 12 CSS
// pixels on a phone 360 CSS pixels high).
inline constexpr float kMinTextHeight = 0.36f;

// The object named `name` moves by `by` from its upright place to its
// landscape one, and with it every object under it (by parent) that has
// no shift of its own.
struct Shift {
  const char* name;
  engine::Vec3 by;
};

// The object named `name` stands at `at` in landscape, `width` x `height`
// (its body too, if it has one); `frozen`: it is inactive there (a
// wanderer that has no place in the wider world). Upright it is back as it
// was.
struct Place {
  const char* name;
  engine::Vec3 at;
  float width = 0, height = 0;  // 0: as upright
  bool frozen = false;
};

struct Landscape {
  std::vector<Shift> shifts;
  std::vector<Place> places;
};

// The view walls (addViewWalls) and the background at their places in
// landscape: a scene's Landscape begins with these.
Landscape wideViewBase();
// The four walkers' freezes, for the scenes that have them.
void freeze(Landscape& l, std::initializer_list<const char*> names);

// Arranges the active scene for `o`: at once when it is not arranged so
// already and no tween runs (a tween moves to a place of the arrangement
// it began in); otherwise later, at a call when none runs. `landscape` is
// the scene's arrangement; null: the scene is upright only. True when the
// scene stands as `o` asks.
bool arrange(engine::World& w, const Landscape* landscape, Orientation o);

// How the active scene stands now.
Orientation orientationOf(const engine::World& w);

}  // namespace baucua::app
