#include "app/scenes/scenes.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/controls.h"
#include "app/scenes/decorations.h"
#include "app/scenes/fair_view.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "app/scenes/result_panel.h"
#include "app/scenes/scene_kit.h"
#include "synth/sound_synth.h"
#include "dice_table/animals.h"
#include "dice_table/turn_ctrl.h"
#include "menu/menu_ctrl.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

// Draw layers, back to front.
enum Layer : int { kBackground = 0, kTable = 10, kDice = 20, kBowl = 30, kPanel = 40, kPanelContent = 45, kUi = 50 };

ObjectId label(World& w, std::string name, Vec3 at, float width, float height, engine::Label text,
               ObjectId parent) {
  const ObjectId id = addBox(w, std::move(name), at, width, height, kPanelContent, parent);
  w.at(id).label = std::move(text);
  return id;
}

ObjectId button(World& w, std::string name, const char* stem, Vec3 at, float size) {
  return addImage(w, std::move(name), stem, at, size, size, kUi);
}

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

void addBackgroundMusic(World& w) {
  ObjectId id = w.create("bgsound");
  w.at(id).tag = SoundCtrl::kTag;
  w.add<SoundCtrl>(id);
  w.add<MusicPlayer>(id);
}

void wireTurnCtrl(World& w, TurnCtrl& c, Vec3 plate, float plateSize, float dieSize,
                  const std::array<Vec3, 3>& cells, float cellSize, ObjectId cellParent) {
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
  w.bind(c.volBtn, control::kSound, [&c] { c.nhacClick(); });
  ObjectId back = button(w, "backBtn", "btn_back", {-4.3f, 8.5f, 0}, 1.5f);
  w.bind(back, control::kBack, [&c] { c.quayLaiClick(); });
  control::bindKeys(w, control::tableKeys());
}

// The result panel's words: a title with the counts and a name under each
// cell, told by the controller at each repaint of the row.
void addResultWords(World& w, TurnCtrl& c, ObjectId panelId, const std::array<Vec3, 3>& cells, float titleY,
                    float nameBelow) {
  auto& panel = w.add<ResultPanelCtrl>(panelId);
  panel.title = label(w, "rsTitle", {0, titleY, 0}, 9.0f, 0.6f, {"", 0.42f, 0xffd54fff, true}, panelId);
  for (size_t i = 0; i < 3; ++i)
    panel.names[i] = label(w, "rsName" + std::to_string(i), {cells[i].x, cells[i].y - nameBelow, 0}, 2.4f, 0.5f,
                           {"", 0.36f, 0xfff3d6ff, true}, panelId);
  const ObjectId panelObject = panelId;
  c.onResultRow = [&w, panelObject](const std::array<int, 3>& animals) {
    if (auto* p = w.behaviour<ResultPanelCtrl>(panelObject)) p->show(animals);
  };
}

// Walls, obstacles over the table, the panels and the buttons, two wanderers
// in the open bands beside the plate and the play button, and two
// ornaments beside the play button.
void decorate2019(World& w, const Game2019Ctrl& c, ObjectId back) {
  addViewWalls(w);
  addObstacle(w, {c.disks}, 0, engine::BodyDef::Shape::Circle);
  addObstacle(w, {c.betCanvas, c.rsCanvas}, 0.15f);  // a wanderer walks on the table, not half under it
  addObstacle(w, {c.openBtn});
  addObstacle(w, {back, c.volBtn});
  addWalker(w, "walkerGa", "walk_ga", {-4.4f, 0.9f, 0});
  addWalker(w, "walkerCrab", "walk_crab", {4.4f, 2.2f, 0});
  const Vec3 play = w.at(c.openBtn).position;
  addOrnament(w, "blossom", "deco_blossom", {play.x - 2.7f, play.y, 0}, 1.3f, 0);
  addOrnament(w, "coin", "deco_coin", {play.x + 2.7f, play.y, 0}, 1.1f, 0);
}

// "20192020", top to bottom: the top row of buttons; the plate; the play
// button; the panels, which share one frame at the foot of the view (the
// bet panel while the bowl is open, the result panel while it is closed).
// The result panel's cells stand as the dice do on the plate: two above,
// one below. Its pictures (tools/art) are drawn to these places.
constexpr Vec3 kPanelAt{0, -4.95f, 0};
constexpr float kPanelW = 10.2f, kPanelH = 9.1f;
constexpr Vec3 kPlateAt{0, 4.65f, 0};
constexpr float kPlateSize = 5.5f;
constexpr Vec3 kPlayAt{0, 0.55f, 0};
constexpr float kPlaySize = 1.8f;
constexpr std::array<Vec3, 3> kResultCells{Vec3{-2.4f, -3.46f, 0}, Vec3{2.4f, -3.46f, 0}, Vec3{0, -6.48f, 0}};
constexpr float kResultSize = 2.7f, kResultTitleY = -1.3f, kResultNameBelow = 1.85f;

void buildGame2019(World& w, const std::shared_ptr<bets::KeptTable>& table, const RoundEvents& rounds,
                   const SceneOptions& options) {
  addImage(w, "background", "bg_2019", {0, 0, 0}, kViewWidth, kViewHeight, kBackground);
  addBackgroundMusic(w);

  ObjectId self = w.create("Game2019Ctrl");
  auto& c = w.add<Game2019Ctrl>(self);

  c.betCanvas = addImage(w, "betCanvas", "bet_board", kPanelAt, kPanelW, kPanelH, kPanel);
  c.rsCanvas = addImage(w, "rsCanvas", "result_panel", kPanelAt, kPanelW, kPanelH, kPanel);
  for (ObjectId p : {c.betCanvas, c.rsCanvas}) w.at(p).isPanel = true;
  w.at(c.betCanvas).shown = false;  // the scene starts closed: the result panel is up

  wireTurnCtrl(w, c, kPlateAt, kPlateSize, 1.55f, kResultCells, kResultSize, c.rsCanvas);
  addResultWords(w, c, c.rsCanvas, kResultCells, kResultTitleY, kResultNameBelow);

  c.openBtn = button(w, "openBtn", "btn_open", kPlayAt, kPlaySize);
  w.bind(c.openBtn, control::kPlay, [&c] { c.playClick(); });
  addBetPanel(w, c, table, rounds);
  control::bindKeys(w, control::boardKeys());
  addFairView(w, c, kUi, options.saveJournal);
  decorate2019(w, c, w.findByName("backBtn"));
}

// Walls and an obstacle over the table: the play button and the top row
// sent wanderers back onto the table and are left open. The wanderers
// start in the open band below the play button.
void decorateGamePlay(World& w, const GamePlayCtrl& c) {
  addViewWalls(w);
  addObstacle(w, {c.disks}, 0, engine::BodyDef::Shape::Circle);
  addWalker(w, "walkerCrab", "walk_crab", {-3.4f, -7.4f, 0});
  addWalker(w, "walkerFish", "walk_fish", {3.2f, -8.2f, 0});
  addOrnament(w, "blossom", "deco_blossom", {-4.3f, -8.5f, 0}, 1.5f, 0);
  addOrnament(w, "coin", "deco_coin", {4.3f, -8.5f, 0}, 1.3f, 0);
}

// A table without a board: its opens settle nothing, its end hands back
// nothing.
FairEvents boardlessEvents(const RoundEvents& rounds) {
  FairEvents e;
  e.chainStarted = rounds.chainStarted;
  e.revealed = [opened = rounds.opened](const fair::Reveal& r) {
    if (opened) opened({r, std::nullopt});
  };
  e.ended = [ended = rounds.ended](const fair::Reveal* r) {
    if (ended) ended({r ? std::optional<fair::Reveal>(*r) : std::nullopt, {}});
  };
  return e;
}

void buildGamePlay(World& w, const RoundEvents& rounds, const SceneOptions& options) {
  addImage(w, "background", "bg_game", {0, 0, 0}, kViewWidth, kViewHeight, kBackground);
  addBackgroundMusic(w);

  ObjectId self = w.create("GamePlayCtrl");
  auto& c = w.add<GamePlayCtrl>(self);
  c.fairEvents = boardlessEvents(rounds);

  const std::array<Vec3, 3> cells{Vec3{-2.0f, 6.3f, 0}, Vec3{0, 6.3f, 0}, Vec3{2.0f, 6.3f, 0}};
  wireTurnCtrl(w, c, {0, 1.7f, 0}, 6.4f, 1.85f, cells, 1.7f, {});
  label(w, "rowTitle", {0, 7.65f, 0}, 5.0f, 0.6f, {"Kết quả", 0.42f, 0xffd54fff, true}, {});

  c.openBtn = button(w, "openBtn", "btn_open", {0, -3.4f, 0}, 2.4f);
  w.bind(c.openBtn, control::kPlay, [&c] { c.playClick(); });
  addFairView(w, c, kUi, options.saveJournal);
  decorateGamePlay(w, c);
}

// Walls, obstacles 0.5 smaller on every side than the title and the
// buttons (measured to do best), four wanderers, lanterns and blossoms.
void decorateMenu(World& w, std::initializer_list<ObjectId> guarded) {
  addViewWalls(w);
  for (ObjectId id : guarded) addObstacle(w, {id}, -0.5f);
  addWalker(w, "walkerCrab", "walk_crab", {-3.6f, 2.2f, 0});
  addWalker(w, "walkerFish", "walk_fish", {3.7f, 1.4f, 0});
  addWalker(w, "walkerGa", "walk_ga", {-3.4f, -7.4f, 0});
  addWalker(w, "walkerCrab2", "walk_crab", {3.5f, -8.0f, 0});
  addDecorPicture(w, "lanternLeft", "deco_lantern", {-4.3f, 8.3f, 0}, 1.2f, 1.65f);
  addDecorPicture(w, "lanternRight", "deco_lantern", {4.3f, 8.3f, 0}, 1.2f, 1.65f);
  addOrnament(w, "blossomLeft", "deco_blossom", {-4.3f, -8.5f, 0}, 1.6f, 0);
  addOrnament(w, "blossomRight", "deco_blossom", {4.3f, -8.5f, 0}, 1.6f, 36);
}

void buildMenu(World& w, const SceneOptions& options) {
  addImage(w, "background", "bg_menu", {0, 0, 0}, kViewWidth, kViewHeight, kBackground);
  addBackgroundMusic(w);

  ObjectId title = label(w, "title", {0, 5.1f, 0}, 9.0f, 2.0f, {"Bầu Cua Tôm Cá", 0.86f, 0xffd54fff, true}, {});

  ObjectId self = w.create("MenuCtrl");
  auto& m = w.add<MenuCtrl>(self);
  m.soundOnSpr = w.picture("menu_sound_on");
  m.soundOffSpr = w.picture("menu_sound_off");

  auto wide = [&](const char* name, const char* stem, float y, const char* text) {
    ObjectId id = addImage(w, name, stem, {0, y, 0}, 5.6f, 1.6f, kUi);
    w.at(id).label = {text, 0.6f, 0xfff3d6ff, true, 0.55f};  // clear of the icon on the left
    return id;
  };
  ObjectId play = wide("playBtn", "menu_play", -0.6f, "Chơi");
  w.bind(play, control::kPlay, [&m] { m.playClick(); });
  ObjectId fight = wide("fightBtn", "menu_fight", -2.6f, "Đối kháng");
  w.bind(fight, control::kFight, [&m] { m.fightClick(); });

  m.soundBtn = button(w, "soundBtn", "menu_sound_on", {options.exitButton ? -1.4f : 0.0f, -4.9f, 0}, 1.6f);
  w.bind(m.soundBtn, control::kSound, [&m] { m.volClick(); });
  control::bindKeys(w, control::menuKeys());
  if (!options.exitButton) {
    decorateMenu(w, {title, play, fight, m.soundBtn});
    return;
  }
  ObjectId exit = button(w, "exitBtn", "menu_exit", {1.4f, -4.9f, 0}, 1.6f);
  w.bind(exit, control::kExit, [&m] { m.exitClick(); });
  decorateMenu(w, {title, play, fight, m.soundBtn, exit});
}

// The pictures every scene shows, besides each animal's die and result.
constexpr const char* kFixedStems[] = {
    "bg_menu", "bg_game", "bg_2019", "result_empty",
    "tray", "plate", "bowl", "bet_board", "result_panel",
    "btn_open", "btn_shake", "btn_vol_on", "btn_vol_off", "btn_back",
    "menu_play", "menu_fight", "menu_sound_on", "menu_sound_off", "menu_exit",
    "deco_blossom", "deco_coin", "deco_lantern", "walk_crab", "walk_fish", "walk_ga",
    "btn_check", "check_panel", "seed_field", "seed_field_off", "btn_save_journal",
};

}  // namespace

const std::vector<std::string>& pictureStems() {
  static const std::vector<std::string> stems = [] {
    std::vector<std::string> all;
    for (const Animal& a : kAnimals) all.push_back(std::string("die_") + a.stem);
    for (const Animal& a : kAnimals) all.push_back(std::string("result_") + a.stem);
    all.insert(all.end(), std::begin(kFixedStems), std::end(kFixedStems));
    all.insert(all.end(), betPanelStems().begin(), betPanelStems().end());
    return all;
  }();
  return stems;
}

bool isSceneName(std::string_view name) {
  return std::find(kSceneNames.begin(), kSceneNames.end(), name) != kSceneNames.end();
}

std::string quotedSceneNames() {
  std::string names;
  for (const char* n : kSceneNames) names += std::string(names.empty() ? "\"" : ", \"") + n + "\"";
  return names;
}

void addScenes(World& world, std::shared_ptr<bets::KeptTable> table, RoundEvents rounds, const SceneOptions& options) {
  if (!table) table = std::make_shared<bets::KeptTable>();
  world.addScene(kMenuScene, [options](World& w) { buildMenu(w, options); });
  world.addScene(kScene2019, [table, rounds, options](World& w) { buildGame2019(w, table, rounds, options); });
  world.addScene(kSceneGamePlay, [rounds, options](World& w) { buildGamePlay(w, rounds, options); });
}

}  // namespace baucua::app
