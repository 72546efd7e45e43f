/*
 * Builds the pieces a game table needs and hands their ids, pictures and sounds to the TurnCtrl
 * that the scene has already created. wireTurnCtrl fills the controller's handles and binds the
 * speaker and back buttons; the play button, openBtn, is left to the scene. tableLandscape
 * describes the same objects for the wide view and refers to them by name, so an object renamed in
 * a builder must be renamed in the landscapes too.
 */
#include "app/scenes/table_kit.h"

#include "app/scenes/controls.h"
#include "app/scenes/fair_view.h"
#include "app/scenes/scene_kit.h"
#include "dice_table/animals.h"
#include "menu/menu_ctrl.h"
#include "synth/sound_synth.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

// Starts the background music once the scene has started, so that a copy
// which removes itself in its wake-up never makes a sound.
class MusicPlayer final : public engine::Behaviour {
 public:
  const char* className() const override { return "MusicPlayer"; }
  void start() override {
    World& w = world();
    if (w.at(object()).pendingDestroy) return;
    engine::Audio& a = w.audio();
    const engine::AudioId player = a.attach(object());
    a.setClip(player, a.clip("music", sound::kMusicSeconds));
    a.setLoop(player, true);
    a.play(player);
  }
};

}  // namespace

ObjectId label(World& w, std::string name, Vec3 at, float width, float height, engine::Label text, ObjectId parent) {
  const ObjectId id = addBox(w, std::move(name), at, width, height, kPanelContent, parent);
  w.at(id).label = std::move(text);
  return id;
}

ObjectId button(World& w, std::string name, const char* stem, Vec3 at, float size) {
  return addImage(w, std::move(name), stem, at, size, size, kUi);
}

void addBackgroundMusic(World& w) {
  ObjectId id = w.create("bgsound");
  w.at(id).tag = SoundCtrl::kTag;
  // Both behaviours sit on the same object, so a pendingDestroy mark set on it before start() also
  // keeps MusicPlayer silent.
  w.add<SoundCtrl>(id);
  w.add<MusicPlayer>(id);
}

void wireTurnCtrl(World& w, TurnCtrl& c, Vec3 plate, float plateSize, float dieSize,
                  const std::array<Vec3, 3>& cells, float cellSize, ObjectId cellParent) {
  // Dice offsets scale with the plate. For a plate of 5.5, r is 1.1: two dice stand 1.1 left and
  // right of the centre and 0.68 above it, the third 1.045 below. Dice of 1.55 then leave a gap of
  // 0.65 between the upper two.
  const float r = plateSize * 0.2f;
  c.disks = addImage(w, "disks", "tray", plate, plateSize * 1.12f, plateSize * 1.12f, kTable);
  c.disk = addImage(w, "disk", "plate", plate, plateSize, plateSize, kTable + 1);
  const std::array<Vec3, 3> diceAt{Vec3{plate.x - r, plate.y + r * 0.62f, 0}, Vec3{plate.x + r, plate.y + r * 0.62f, 0},
                                   Vec3{plate.x, plate.y - r * 0.95f, 0}};
  for (size_t i = 0; i < 3; ++i) {
    c.listDices[i] = addImage(w, "die" + std::to_string(i), "die_bau", diceAt[i], dieSize, dieSize, kDice);
    c.listSaveResult[i] = addImage(w, "result" + std::to_string(i), "result_empty", cells[i], cellSize, cellSize,
                                   kPanelContent, cellParent);
  }
  // The bowl covers the plate and the dice when the scene starts.
  c.bowl = addImage(w, "bowl", "bowl", plate, plateSize * 1.06f, plateSize * 1.06f, kBowl);

  // Both arrays follow the order of kAnimals, so one index gives the die picture and the result
  // picture of the same animal.
  for (size_t a = 0; a < kAnimals.size(); ++a) {
    c.diceIMG[a] = w.picture(std::string("die_") + kAnimals[a].stem);
    c.saveResultIMG[a] = w.picture(std::string("result_") + kAnimals[a].stem);
  }
  c.openSpr = w.picture("btn_open");
  c.shakeSpr = w.picture("btn_shake");
  c.volOnSpr = w.picture("btn_vol_on");
  c.volOffSpr = w.picture("btn_vol_off");
  c.openSound = w.audio().clip("open", sound::kOpenSeconds);
  c.closeSound = w.audio().clip("close", sound::kCloseSeconds);

  // 1.5 units: a fingertip (48 CSS pixels) on a phone 360 CSS pixels wide.
  c.volBtn = button(w, "volBtn", "btn_vol_on", {4.3f, 8.5f, 0}, 1.5f);
  // The handlers hold c by reference, so c must stay at its address for as long as the buttons can
  // be pressed.
  w.bind(c.volBtn, control::kSound, [&c] { c.nhacClick(); });
  ObjectId back = button(w, "backBtn", "btn_back", {-4.3f, 8.5f, 0}, 1.5f);
  w.bind(back, control::kBack, [&c] { c.quayLaiClick(); });
  control::bindKeys(w, control::tableKeys());
}

Landscape tableLandscape() {
  // The assignment below replaces the whole shift list, so it has to come before anything is
  // appended. Shifts are offsets: the speaker at x 4.3 moves by 4.45 to 8.75.
  Landscape l = wideViewBase();
  // Upright they stand at y 8.5 (the check button 8.75); wide, all at 4.6.
  l.shifts = {{"backBtn", {-4.45f, -3.9f, 0}}, {"checkBtn", {4.2f, -4.15f, 0}}, {"volBtn", {4.45f, -3.9f, 0}}};
  l.places.push_back({"tableCode", {3.6f, 4.6f, 0}, 4.9f, 0});
  addCheckViewLandscape(l);
  return l;
}

}  // namespace baucua::app
