/*
 * Carries out the menu's button presses on the engine world and keeps one music object across
 * scene loads.
 */
#include "menu/menu_ctrl.h"

#include "menu/sound_toggle.h"

namespace baucua {

void MenuCtrl::openTable(size_t button) {
  if (button < tables.size()) world().loadScene(tables[button]);
}

void MenuCtrl::playClick() { openTable(0); }

void MenuCtrl::fightClick() { openTable(1); }

void MenuCtrl::volClick() { toggleSoundPause(world(), soundBtn, soundOnSpr, soundOffSpr); }

void MenuCtrl::exitClick() { world().quit(); }

void SoundCtrl::awake() {
  engine::World& w = world();
  // The count includes this object, so two means another exists.
  if (w.findWithTag(kTag).size() >= 2) w.destroy(object());
  w.dontDestroyOnLoad(object());
}

}  // namespace baucua
