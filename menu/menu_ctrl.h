// Bau Cua: the menu's four buttons and the keeper of the background music.
#pragma once

#include "engine/world.h"

namespace baucua {

class MenuCtrl final : public engine::Behaviour {
 public:
  // Set by the scene.
  engine::ObjectId soundBtn;
  engine::Picture soundOnSpr, soundOffSpr;

  const char* className() const override { return "MenuCtrl"; }

  void playClick();   // to scene "20192020"
  void fightClick();  // to scene "GamePlay"
  void volClick();    // switches the global sound pause
  void exitClick();   // quits the app
};

// Sits on the object tagged "bgsound". The first such object ever created
// survives every scene load; each later copy that a scene brings along
// removes itself at the end of its first frame.
class SoundCtrl final : public engine::Behaviour {
 public:
  static constexpr const char* kTag = "bgsound";

  const char* className() const override { return "SoundCtrl"; }
  void awake() override;
};

}  // namespace baucua
