/*
 * Turns its object at a steady rate, scaled by frame time.
 */
#include "menu/rotate_ctrl.h"

namespace baucua {

void RotateCtrl::update(float dt) { world().at(object()).rotationZ += degreesPerSecond * dt; }

}  // namespace baucua
