// Bau Cua app: the pieces that decorate a scene: wanderers, spinning
// ornaments, still pictures, and the invisible walls and obstacles that the
// wanderers bump into. Each scene's builder places its own.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/world.h"

namespace baucua::app {

// Above the background (0), below the table (10) and the buttons (50): a
// decoration never covers a die, a panel or a button.
inline constexpr int kDecorLayer = 5;
inline constexpr const char* kDecorationTag = "decoration";

// Walls just outside the four view edges. A wanderer's targets all lie well
// inside every edge, so the target a wall contact draws turns it back.
void addViewWalls(engine::World& world);

// A walk_* sprite (drawn facing right) that wanders; its body follows it.
engine::ObjectId addWalker(engine::World& world, std::string name, const char* stem, engine::Vec3 at);

// An ornament that turns slowly, starting turned by `turnedBy` degrees.
engine::ObjectId addOrnament(engine::World& world, std::string name, const char* stem, engine::Vec3 at, float size,
                             float turnedBy);

// Stills every wanderer and ornament of the world's scene where they
// stand (the player asked for reduced motion). Called each frame: a new
// scene's decorations are stilled before their first step.
void stillDecorations(engine::World& world);

// A still decorative picture.
engine::ObjectId addDecorPicture(engine::World& world, std::string name, const char* stem, engine::Vec3 at,
                                 float width, float height);

// An invisible static body over the rectangle that holds every guarded
// object as drawn (width x height at scale 1), grown by `grow` world units
// on every side (a negative value shrinks it). A circle takes the larger
// side of that rectangle as its diameter. Named "obstacle" + the first
// guarded object's name.
engine::ObjectId addObstacle(engine::World& world, std::initializer_list<engine::ObjectId> guarded, float grow = 0,
                             engine::BodyDef::Shape shape = engine::BodyDef::Shape::Box);

}  // namespace baucua::app
