// Bau Cua: a decorative ornament that turns slowly.
#pragma once

#include "engine/world.h"

namespace baucua {

// Turns the object about its own z axis, counter-clockwise, by
// kDegreesPerSecond (a full turn in 90 s) at any frame rate.
class RotateCtrl final : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 4;
  float degreesPerSecond = kDegreesPerSecond;  // 0: stands still (reduced motion)

  const char* className() const override { return "RotateCtrl"; }
  void update(float dt) override;
};

}  // namespace baucua
