// "GamePlay": the plain table, with the last result at the top.
#include "app/scenes/controls.h"
#include "app/scenes/decorations.h"
#include "app/scenes/fair_view.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/scene_registry.h"
#include "app/scenes/table_kit.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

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

constexpr Vec3 kPlateAt{0, 1.7f, 0};

// A table without a board: its opens settle nothing, its end hands back
// nothing.
FairEvents boardlessEvents(const RoundEvents& rounds) {
  FairEvents e;
  e.chainStarted = rounds.chainStarted;
  e.drawn = rounds.drawn;
  e.revealed = [opened = rounds.opened](const fair::Reveal& r) {
    if (opened) opened({r, std::nullopt, nullptr});
  };
  e.ended = [ended = rounds.ended](const fair::Reveal* r) {
    if (ended) ended({r ? std::optional<fair::Reveal>(*r) : std::nullopt, {}});
  };
  return e;
}

}  // namespace

void buildGamePlay(World& w, const SceneContext& context) {
  addImage(w, "background", "bg_game", {0, 0, 0}, kViewWidth, kViewHeight, kBackground);
  addBackgroundMusic(w);

  ObjectId self = w.create("GamePlayCtrl");
  auto& c = w.add<GamePlayCtrl>(self);
  c.fairEvents = boardlessEvents(context.rounds);

  const std::array<Vec3, 3> cells{Vec3{-2.0f, 6.3f, 0}, Vec3{0, 6.3f, 0}, Vec3{2.0f, 6.3f, 0}};
  wireTurnCtrl(w, c, kPlateAt, 6.4f, 1.85f, cells, 1.7f, {});
  const std::string title(texts::text(texts::Text::ResultRowTitle, context.language()));
  label(w, "rowTitle", {0, 7.65f, 0}, 5.0f, 0.6f, {title, 0.42f, 0xffd54fff, true}, {});

  c.openBtn = button(w, "openBtn", "btn_open", {0, -3.4f, 0}, 2.4f);
  w.bind(c.openBtn, control::kPlay, [&c] { c.playClick(); });
  addFairView(w, c, kUi, context.saver(), context.language());
  decorateGamePlay(w, c);
}

// Wide: the plate on the left; the result row and the play button on the
// right, the ornaments under them.
const Landscape& gamePlayLandscape() {
  static const Landscape l = [] {
    Landscape wide = tableLandscape();
    const Vec3 plate{-4.8f, -kPlateAt.y, 0}, row{4.8f, -4.7f, 0};
    for (const char* n : {"disks", "disk", "die0", "die1", "die2", "bowl", "obstacleDisks"})
      wide.shifts.push_back({n, plate});
    for (const char* n : {"result0", "result1", "result2", "rowTitle"}) wide.shifts.push_back({n, row});
    wide.shifts.push_back({"openBtn", {4.8f, 1.4f, 0}});
    wide.shifts.push_back({"blossom", {5.9f, 4.2f, 0}});
    wide.shifts.push_back({"coin", {3.9f, 4.2f, 0}});
    freeze(wide, {"walkerCrab", "walkerFish"});
    return wide;
  }();
  return l;
}

}  // namespace baucua::app
