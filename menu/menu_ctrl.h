// Bau Cua: the menu's four buttons and the keeper of the background music.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"

namespace baucua {

class MenuCtrl final : public engine::Behaviour {
 public:
  // Set by the scene.
  engine::ObjectId soundBtn;
  engine::Picture soundOnSpr, soundOffSpr;
  // The scene each table button opens, in the order of the buttons.
  std::vector<std::string> tables;

  const char* className() const override { return "MenuCtrl"; }

  void openTable(size_t button);  // to tables[button]; nothing past the end
  void playClick();   // the first table: scene "20192020"
  void fightClick();  // the second: scene "GamePlay"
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
