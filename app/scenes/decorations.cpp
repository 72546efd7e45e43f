/*
 * Places the moving and still decorations of a scene and the unseen bodies that keep wanderers
 * within bounds. Pictures and bodies alike go on kDecorLayer and carry kDecorationTag; walkers and
 * ornaments also get a behaviour that moves them. stillDecorations later finds them by that tag
 * and stops the behaviours, so a decoration made without the tag would keep moving.
 */
#include "app/scenes/decorations.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "app/scenes/scene_kit.h"
#include "app/scenes/scenes.h"
#include "menu/movement_ctrl.h"
#include "menu/rotate_ctrl.h"

namespace baucua::app {
namespace {

using engine::BodyDef;
using engine::ObjectId;
using engine::Vec3;
using engine::World;

// A wanderer is drawn at kWalkerSize and touches with a box of this share
// of it (the walk_* pictures leave a transparent margin).
constexpr float kWalkerSize = 1.0f;
// With the size of 1.0 the touching box is 0.7 by 0.7, so 0.15 of the picture on each side can
// overlap a wall.
constexpr float kWalkerBody = 0.7f;

ObjectId solid(World& w, std::string name, BodyDef::Shape shape, Vec3 at, float width, float height) {
  const ObjectId id = addBox(w, std::move(name), at, width, height, kDecorLayer);
  engine::Object& o = w.at(id);
  o.tag = kDecorationTag;
  o.body = {BodyDef::Kind::Static, shape, width, height};
  return id;
}

}  // namespace

// Each wall's centre lies half its thickness beyond the edge, so its inner face is exactly on the
// edge. The side walls are longer by kThick at both ends and so close the corners.
void addViewWalls(World& w) {
  constexpr float kThick = 2;
  constexpr float kHalfW = kViewWidth / 2, kHalfH = kViewHeight / 2;
  const auto box = BodyDef::Shape::Box;
  solid(w, "wallLeft", box, {-kHalfW - kThick / 2, 0, 0}, kThick, kViewHeight + 2 * kThick);
  solid(w, "wallRight", box, {kHalfW + kThick / 2, 0, 0}, kThick, kViewHeight + 2 * kThick);
  solid(w, "wallTop", box, {0, kHalfH + kThick / 2, 0}, kViewWidth, kThick);
  solid(w, "wallBottom", box, {0, -kHalfH - kThick / 2, 0}, kViewWidth, kThick);
}

ObjectId addDecorPicture(World& w, std::string name, const char* stem, Vec3 at, float width, float height) {
  const ObjectId id = addImage(w, std::move(name), stem, at, width, height, kDecorLayer);
  w.at(id).tag = kDecorationTag;
  return id;
}

ObjectId addWalker(World& w, std::string name, const char* stem, Vec3 at) {
  ObjectId id = addDecorPicture(w, std::move(name), stem, at, kWalkerSize, kWalkerSize);
  w.at(id).body = {BodyDef::Kind::Kinematic, BodyDef::Shape::Box, kWalkerBody * kWalkerSize,
                   kWalkerBody * kWalkerSize};
  w.add<MovementCtrl>(id);
  return id;
}

ObjectId addOrnament(World& w, std::string name, const char* stem, Vec3 at, float size, float turnedBy) {
  ObjectId id = addDecorPicture(w, std::move(name), stem, at, size, size);
  w.at(id).rotationZ = turnedBy;
  w.add<RotateCtrl>(id);
  return id;
}

// Walls and obstacles carry the tag too but have neither behaviour, so both lookups pass them by.
// The speeds are overwritten with 0 and not kept, so nothing here can set a decoration moving
// again.
void stillDecorations(World& w) {
  w.forEachObject([&](ObjectId id, const engine::Object& o) {
    if (o.tag != kDecorationTag) return;
    if (auto* walker = w.behaviour<MovementCtrl>(id)) walker->moveSpeed = 0;
    if (auto* ornament = w.behaviour<RotateCtrl>(id)) ornament->degreesPerSecond = 0;
  });
}

ObjectId addObstacle(World& w, std::initializer_list<ObjectId> guarded, float grow, BodyDef::Shape shape) {
  if (guarded.size() == 0) throw std::invalid_argument("an obstacle needs an object to guard");
  // The bounds start inside out, so the first guarded object sets all four.
  constexpr float kFar = std::numeric_limits<float>::max();
  float left = kFar, right = -kFar, bottom = kFar, top = -kFar;
  for (ObjectId id : guarded) {
    const engine::Object& o = w.at(id);
    left = std::min(left, o.position.x - o.width / 2);
    right = std::max(right, o.position.x + o.width / 2);
    bottom = std::min(bottom, o.position.y - o.height / 2);
    top = std::max(top, o.position.y + o.height / 2);
  }
  // Two objects 2 wide and 1 high at x 0 and 3 span x -1 to 4, so the centre is x 1.5 and the size
  // 5 by 1; a grow of 0.5 makes it 6 by 2, or a circle 6 across.
  const Vec3 centre{(left + right) / 2, (bottom + top) / 2, 0};
  float width = right - left + 2 * grow, height = top - bottom + 2 * grow;
  if (shape == BodyDef::Shape::Circle) width = height = std::max(width, height);
  std::string name = w.at(*guarded.begin()).name;
  // "bowl" becomes "obstacleBowl". The cast is needed because toupper is undefined for negative
  // char values, which bytes outside ASCII can be.
  if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return solid(w, "obstacle" + name, shape, centre, width, height);
}

}  // namespace baucua::app
