// Bau Cua: a decorative sprite that wanders about the middle of the view.
#pragma once

#include <string_view>

#include "engine/world.h"

namespace baucua {

// Walks the object at moveSpeed on a heading `dir` towards a target point.
// The target is drawn at scene start and then every 5 s, over x in [-3, 3]
// and y in [-4, 4] whatever the object's position. The heading is aimed at
// the target only when a new target is drawn, and the object keeps walking
// on that heading past the target until the next draw.
//
// A collision begin cancels every timed call of the object and draws a new
// target over x in [-2, 3], y in [-4, 4] at once; no timed draw happens
// while the contact lasts. A collision end starts one more repeating draw,
// first after 2 s and then every 5 s, so ends without a begin in between
// leave that many timers running.
//
// The sprite's picture faces right: the object's x scale is kept positive
// while walking right or standing and negative while walking left, its
// magnitude and the other scales unchanged. z never changes.
class MovementCtrl final : public engine::Behaviour {
 public:
  static constexpr double kAimPeriod = 5;         // seconds between timed draws
  static constexpr double kAfterContact = 2;      // seconds from a contact's end to its first draw
  static constexpr float kAimXMin = -3, kAimXMax = 3;
  static constexpr float kContactAimXMin = -2, kContactAimXMax = 3;
  static constexpr float kAimYMin = -4, kAimYMax = 4;

  float moveSpeed = 0.7f;      // world units per second
  engine::Vec3 dir;            // heading: a unit vector in x-y, or zero
  float turnSpeed = 0;         // not read
  float targetAngle = 0;       // not read
  engine::Vec3 currentPos;     // the object's position when the last update began
  bool play = true;            // the next update aims the heading at `direction`
  engine::Vec3 direction;      // the target point (x, y, 0)

  const char* className() const override { return "MovementCtrl"; }
  void start() override;
  void update(float dt) override;
  void collisionBegin(engine::ObjectId other) override;
  void collisionEnd(engine::ObjectId other) override;
  void invoke(std::string_view operation) override;

  // Draws a new target over the timed ranges; the next update aims at it.
  void Start1();
};

}  // namespace baucua
