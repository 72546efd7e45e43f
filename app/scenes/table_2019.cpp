// "20192020": the table with the bet board while the bowl is open and the
// last result, with counts, while it is closed.
#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/controls.h"
#include "app/scenes/decorations.h"
#include "app/scenes/fair_view.h"
#include "app/scenes/result_panel.h"
#include "app/scenes/room_host_view.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/scene_registry.h"
#include "app/scenes/table_kit.h"
#include "bet_panel/bet_panel_ctrl.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

// The result panel's words: a title with the counts and a name under each
// cell, told by the controller at each repaint of the row.
void addResultWords(World& w, TurnCtrl& c, ObjectId panelId, const std::array<Vec3, 3>& cells, float titleY,
                    float nameBelow, const texts::Language& language) {
  auto& panel = w.add<ResultPanelCtrl>(panelId);
  panel.language = &language;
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

// Top to bottom: the top row of buttons; the plate; the play button; the
// panels, which share one frame at the foot of the view (the bet panel
// while the bowl is open, the result panel while it is closed). The result
// panel's cells stand as the dice do on the plate: two above, one below.
// Its pictures (tools/art) are drawn to these places.
constexpr Vec3 kPanelAt{0, -4.95f, 0};
constexpr float kPanelW = 10.2f, kPanelH = 9.1f;
constexpr Vec3 kPlateAt{0, 4.65f, 0};
constexpr float kPlateSize = 5.5f;
constexpr Vec3 kPlayAt{0, 0.55f, 0};
constexpr float kPlaySize = 1.8f;
constexpr std::array<Vec3, 3> kResultCells{Vec3{-2.4f, -3.46f, 0}, Vec3{2.4f, -3.46f, 0}, Vec3{0, -6.48f, 0}};
constexpr float kResultSize = 2.7f, kResultTitleY = -1.3f, kResultNameBelow = 1.85f;

}  // namespace

void buildGame2019(World& w, const SceneContext& context) {
  addImage(w, "background", "bg_2019", {0, 0, 0}, kViewWidth, kViewHeight, kBackground);
  addBackgroundMusic(w);

  ObjectId self = w.create("Game2019Ctrl");
  auto& c = w.add<Game2019Ctrl>(self);

  c.betCanvas = addImage(w, "betCanvas", "bet_board", kPanelAt, kPanelW, kPanelH, kPanel);
  c.rsCanvas = addImage(w, "rsCanvas", "result_panel", kPanelAt, kPanelW, kPanelH, kPanel);
  for (ObjectId p : {c.betCanvas, c.rsCanvas}) w.at(p).isPanel = true;
  w.at(c.betCanvas).shown = false;  // the scene starts closed: the result panel is up

  wireTurnCtrl(w, c, kPlateAt, kPlateSize, 1.55f, kResultCells, kResultSize, c.rsCanvas);
  addResultWords(w, c, c.rsCanvas, kResultCells, kResultTitleY, kResultNameBelow, context.language());

  c.openBtn = button(w, "openBtn", "btn_open", kPlayAt, kPlaySize);
  w.bind(c.openBtn, control::kPlay, [&c] { c.playClick(); });
  addBetPanel(w, c, context.table, context.rounds, context.language());
  control::bindKeys(w, control::boardKeys());
  addFairView(w, c, kUi, context.saver(), context.language());
  addRoomHost(w, context);
  decorate2019(w, c, w.findByName("backBtn"));
}

// Wide: the plate and the play button on the left, the panels on the
// right; the lifted bowl's resting place (TurnCtrl::bowlAside from the
// plate) stays left of the view.
const Landscape& landscape2019() {
  static const Landscape l = [] {
    Landscape wide = tableLandscape();
    const Vec3 plate{-5.6f, 1.0f - kPlateAt.y, 0}, play{-5.6f, -3.75f - kPlayAt.y, 0};
    const Vec3 panel{4.3f, -0.75f - kPanelAt.y, 0};
    for (const char* n : {"disks", "disk", "die0", "die1", "die2", "bowl", "obstacleDisks"})
      wide.shifts.push_back({n, plate});
    for (const char* n : {"openBtn", "obstacleOpenBtn", "blossom", "coin"}) wide.shifts.push_back({n, play});
    for (const char* n : {"betCanvas", "rsCanvas", "obstacleBetCanvas"}) wide.shifts.push_back({n, panel});
    wide.shifts.push_back({"obstacleBackBtn", {-4.45f, -3.9f, 0}});
    addRoomHostLandscape(wide);
    freeze(wide, {"walkerGa", "walkerCrab"});
    return wide;
  }();
  return l;
}

}  // namespace baucua::app
