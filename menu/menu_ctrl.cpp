#include "menu/menu_ctrl.h"

#include "menu/sound_toggle.h"

namespace baucua {

void MenuCtrl::playClick() { world().loadScene("20192020"); }

void MenuCtrl::fightClick() { world().loadScene("GamePlay"); }

void MenuCtrl::volClick() { toggleSoundPause(world(), soundBtn, soundOnSpr, soundOffSpr); }

void MenuCtrl::exitClick() { world().quit(); }

void SoundCtrl::awake() {
  engine::World& w = world();
  if (w.findWithTag(kTag).size() >= 2) w.destroy(object());
  w.dontDestroyOnLoad(object());
}

}  // namespace baucua
