/*
 * Flips the world's sound pause and gives the pressed button the picture of the new state.
 */
#include "menu/sound_toggle.h"

namespace baucua {

void toggleSoundPause(engine::World& world, engine::ObjectId button, engine::Picture onPicture,
                      engine::Picture offPicture) {
  const bool paused = !world.soundPaused();
  world.setSoundPaused(paused);
  world.setPicture(button, paused ? offPicture : onPicture);
}

}  // namespace baucua
