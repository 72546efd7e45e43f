/*
 * Steers a sprite in two stages: timers and contacts only store a target point and set play, and
 * the next update turns that point into a heading before it takes a step. Several draws between
 * two updates therefore leave just the last one in effect.
 */
#include "menu/movement_ctrl.h"

#include <algorithm>

namespace baucua {
namespace {

// Headings shorter than this count as no heading (the target is here).
constexpr float kMinHeading = 0.00001f;

}  // namespace

void MovementCtrl::start() {
  dir = {0, 1, 0};
  world().invokeRepeating(*this, "Start1", 0, kAimPeriod);
}

void MovementCtrl::invoke(std::string_view operation) {
  if (operation == "Start1") Start1();
}

void MovementCtrl::Start1() {
  play = true;
  engine::RandomSource& r = world().random();
  const float x = r.rangeReal(kAimXMin, kAimXMax);
  const float y = r.rangeReal(kAimYMin, kAimYMax);
  direction = {x, y, 0};
}

void MovementCtrl::collisionBegin(engine::ObjectId) {
  engine::World& w = world();
  w.cancelInvokes(object());
  engine::RandomSource& r = w.random();
  const float x = r.rangeReal(kContactAimXMin, kContactAimXMax);
  const float y = r.rangeReal(kAimYMin, kAimYMax);
  direction = {x, y, 0};
  play = true;
}

void MovementCtrl::collisionEnd(engine::ObjectId) {
  world().invokeRepeating(*this, "Start1", kAfterContact, kAimPeriod);
}

void MovementCtrl::update(float dt) {
  engine::Object& o = world().at(object());
  currentPos = o.position;

  if (play) {
    const engine::Vec3 toward{direction.x - currentPos.x, direction.y - currentPos.y, 0};
    const float length = toward.length();
    // A target at the current position gives a zero heading instead of a division by zero, and the
    // sprite stands until the next draw.
    dir = length > kMinHeading ? engine::Vec3{toward.x / length, toward.y / length, 0} : engine::Vec3{};
    play = false;
  }

  const engine::Vec3 target = currentPos + dir * moveSpeed;

  const float sx = o.scale.x;
  if ((target.x < currentPos.x && sx >= 0) || (target.x >= currentPos.x && sx < 0)) o.scale.x = -sx;

  // target lies one second's walk ahead, so dt is the share of it to cover: 0.7 units at dt 0.02
  // moves 0.014. A frame longer than a second moves no further than target.
  const float t = std::clamp(dt, 0.0f, 1.0f);
  o.position = {currentPos.x + (target.x - currentPos.x) * t, currentPos.y + (target.y - currentPos.y) * t,
                currentPos.z};
}

}  // namespace baucua
