#include "app/decorations.h"

#include <string>

#include "app/scene_kit.h"
#include "app/scenes.h"
#include "menu/movement_ctrl.h"
#include "menu/rotate_ctrl.h"

namespace baucua::app {
namespace {

using engine::BodyDef;
using engine::ObjectId;
using engine::Vec3;
using engine::World;

// Above the background (0), below the table (10) and the menu's buttons
// (50): a decoration never covers a die, a panel or a button.
constexpr int kDecorLayer = 5;
constexpr const char* kTag = "decoration";

constexpr float kHalfW = kViewWidth / 2;   // 5.4
constexpr float kHalfH = kViewHeight / 2;  // 9.6

// A wanderer is drawn at kWalkerSize and touches with a box of this share
// of it (the walk_* pictures leave a transparent margin).
constexpr float kWalkerSize = 1.0f;
constexpr float kWalkerBody = 0.7f;

ObjectId picture(World& w, std::string name, const char* stem, Vec3 at, float width, float height) {
  const ObjectId id = addImage(w, std::move(name), stem, at, width, height, kDecorLayer);
  w.at(id).tag = kTag;
  return id;
}

// A walk_* sprite (drawn facing right) that wanders; its body follows it.
void walker(World& w, std::string name, const char* stem, Vec3 at) {
  ObjectId id = picture(w, std::move(name), stem, at, kWalkerSize, kWalkerSize);
  engine::Object& o = w.at(id);
  o.body = {BodyDef::Kind::Kinematic, BodyDef::Shape::Box, kWalkerBody * kWalkerSize, kWalkerBody * kWalkerSize};
  w.add<MovementCtrl>(id);
}

void ornament(World& w, std::string name, const char* stem, Vec3 at, float size, float turnedBy) {
  ObjectId id = picture(w, std::move(name), stem, at, size, size);
  w.at(id).rotationZ = turnedBy;
  w.add<RotateCtrl>(id);
}

// An invisible static body: a wall or an obstacle a wanderer bumps into.
void solid(World& w, std::string name, BodyDef::Shape shape, Vec3 at, float width, float height) {
  ObjectId id = w.create(std::move(name));
  engine::Object& o = w.at(id);
  o.tag = kTag;
  o.position = at;
  o.width = width;
  o.height = height;
  o.layer = kDecorLayer;
  o.body = {BodyDef::Kind::Static, shape, width, height};
}

void box(World& w, std::string name, Vec3 at, float width, float height) {
  solid(w, std::move(name), BodyDef::Shape::Box, at, width, height);
}

void disc(World& w, std::string name, Vec3 at, float diameter) {
  solid(w, std::move(name), BodyDef::Shape::Circle, at, diameter, diameter);
}

// Walls just outside the four view edges. A wanderer's targets all lie in
// x [-3, 3], y [-4, 4], well inside every edge, so the target a wall
// contact draws always turns the wanderer back into view.
void viewWalls(World& w) {
  constexpr float kThick = 2;
  box(w, "wallLeft", {-kHalfW - kThick / 2, 0, 0}, kThick, kViewHeight + 2 * kThick);
  box(w, "wallRight", {kHalfW + kThick / 2, 0, 0}, kThick, kViewHeight + 2 * kThick);
  box(w, "wallTop", {0, kHalfH + kThick / 2, 0}, kViewWidth, kThick);
  box(w, "wallBottom", {0, -kHalfH - kThick / 2, 0}, kViewWidth, kThick);
}

// A wanderer heads for a point of x [-3, 3], y [-4, 4] wherever it is, and
// a contact only makes it draw a new such point; it walks on through what
// it touches, drawn behind it. So no wall can hold it in a band outside
// that area (below a game scene's play button every heading points back
// up): the view walls keep wanderers in view, and obstacles bump them off
// the pieces of the table where a bump turns them back to open ground.
// Which obstacles to keep was measured (600 s runs, 20 random streams):
// those kept cut the time a wanderer spends behind the table, the panels
// and the buttons; GamePlay's play button and top row sent wanderers back
// to the table instead and are left out, and the menu's obstacles do best
// 0.5 smaller than the buttons on every side.

void menuDecorations(World& w) {
  viewWalls(w);
  // The menu's title and buttons, each 0.5 smaller on every side than drawn.
  box(w, "obstacleTitle", {0, 5.1f, 0}, 8.0f, 1.0f);
  box(w, "obstaclePlay", {0, -0.6f, 0}, 4.6f, 0.6f);
  box(w, "obstacleFight", {0, -2.6f, 0}, 4.6f, 0.6f);
  box(w, "obstacleSound", {-1.4f, -4.9f, 0}, 0.6f, 0.6f);
  box(w, "obstacleExit", {1.4f, -4.9f, 0}, 0.6f, 0.6f);

  walker(w, "walkerCrab", "walk_crab", {-3.6f, 2.2f, 0});
  walker(w, "walkerFish", "walk_fish", {3.7f, 1.4f, 0});
  walker(w, "walkerGa", "walk_ga", {-3.4f, -7.4f, 0});
  walker(w, "walkerCrab2", "walk_crab", {3.5f, -8.0f, 0});

  picture(w, "lanternLeft", "deco_lantern", {-4.3f, 8.3f, 0}, 1.2f, 1.65f);
  picture(w, "lanternRight", "deco_lantern", {4.3f, 8.3f, 0}, 1.2f, 1.65f);
  ornament(w, "blossomLeft", "deco_blossom", {-4.3f, -8.5f, 0}, 1.6f, 0);
  ornament(w, "blossomRight", "deco_blossom", {4.3f, -8.5f, 0}, 1.6f, 36);
}

void gamePlayDecorations(World& w) {
  viewWalls(w);
  disc(w, "obstacleTable", {0, 1.7f, 0}, 7.2f);  // the tray: 6.4 x 1.12 around (0, 1.7)

  // They start in the open band below the play button.
  walker(w, "walkerCrab", "walk_crab", {-3.4f, -7.4f, 0});
  walker(w, "walkerFish", "walk_fish", {3.2f, -8.2f, 0});

  ornament(w, "blossom", "deco_blossom", {-4.3f, -8.5f, 0}, 1.5f, 0);
  ornament(w, "coin", "deco_coin", {4.3f, -8.5f, 0}, 1.3f, 0);
}

void game2019Decorations(World& w) {
  viewWalls(w);
  disc(w, "obstacleTable", {0, 3.6f, 0}, 6.3f);        // the tray: 5.6 x 1.12 around (0, 3.6)
  box(w, "obstaclePanel", {0, -6.3f, 0}, 10.2f, 6.4f);  // the bet and result panels
  box(w, "obstacleOpen", {0, -1.55f, 0}, 2.1f, 2.1f);   // the play button
  box(w, "obstacleTopBar", {0, 8.5f, 0}, 10.0f, 1.4f);  // the back and sound buttons

  // They start in the open band between the table and the panels.
  walker(w, "walkerGa", "walk_ga", {-4.0f, -1.6f, 0});
  walker(w, "walkerCrab", "walk_crab", {4.0f, -0.8f, 0});

  ornament(w, "blossom", "deco_blossom", {-2.7f, -1.55f, 0}, 1.3f, 0);
  ornament(w, "coin", "deco_coin", {2.7f, -1.55f, 0}, 1.1f, 0);
}

}  // namespace

void addDecorations(World& world, std::string_view scene) {
  if (scene == kMenuScene)
    menuDecorations(world);
  else if (scene == kSceneGamePlay)
    gamePlayDecorations(world);
  else if (scene == kScene2019)
    game2019Decorations(world);
}

}  // namespace baucua::app
