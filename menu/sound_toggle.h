// Bau Cua: the sound buttons of the menu and of the tables.
#pragma once

#include "engine/world.h"

namespace baucua {

// Switches the global sound pause and shows on `button` what the press did:
// `onPicture` when sound came back on, `offPicture` when it went off.
void toggleSoundPause(engine::World& world, engine::ObjectId button, engine::Picture onPicture,
                      engine::Picture offPicture);

}  // namespace baucua
