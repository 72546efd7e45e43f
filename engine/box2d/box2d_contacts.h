// Bau Cua engine: 2D contacts between object bodies, computed by Box2D 2.4.
#pragma once

#include <memory>

#include "engine/world.h"

namespace engine {

// A contact hook backed by one Box2D world without gravity. Every active
// object whose BodyDef has a kind other than None gets one Box2D body with
// one fixture, centred on the object: a box of width x height or a circle
// of diameter width (units are world units, one Box2D metre each). The
// body turns with Object::rotationZ and ignores Object::scale, so a sprite
// mirrored by a negative x scale keeps its shape. A box needs a width and
// a height above zero and a circle a width above zero, or no body is made.
// A box counts as touching up to 0.01 units outside its edges (Box2D's
// polygon skin). A body whose BodyDef changes is made anew.
//
// Box2D pairs only bodies of which at least one is dynamic, and a body the
// game moves by setting positions must still report contacts with static
// walls and with other moved bodies. So a Kinematic object becomes a
// Box2D dynamic body whose fixture is a sensor, which never sleeps and is
// placed at its object's position and angle before each Box2D step: a
// sensor only reports overlap (no push, no bounce, so Box2D never moves it),
// and a body that never sleeps keeps its contacts updated while it stands
// still. A Static object becomes a Box2D static body; it follows its object
// too if the object is moved. Static bodies touch no static bodies.
//
// Contact events are buffered while Box2D steps and delivered after the
// step, in Box2D's order, as World::collisionBegin / collisionEnd. When a
// body goes while touching others (its object is destroyed or made
// inactive, or its BodyDef changes), the end of each of those contacts is
// delivered by the next step(); a destroyed object no longer receives it,
// its partner still does.
//
// Objects are picked up in sceneLoaded and again in every step, so objects
// created after the scene was built take part from their first frame.
std::unique_ptr<ContactHook> makeBox2dContacts();

}  // namespace engine
