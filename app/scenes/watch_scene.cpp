// The watch scene: a phone that checks a table it watches (WatchView). The
// camera's area at the top (the page shows the camera's picture there; a
// platform without a camera shows what to do instead), the paste field,
// what the last code did, the table and its commitment, the latest rounds
// and the statistics; the back button returns to the menu.
#include "app/platform/scan_events.h"
#include "app/scenes/controls.h"
#include "app/scenes/room_guest_view.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/scene_registry.h"
#include "app/scenes/table_kit.h"
#include "app/scenes/watch_view.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::World;
using texts::Text;

constexpr uint32_t kGold = 0xffd54fff, kCream = 0xfff3d6ff, kInk = 0x3a080cff;

// The layout (world units, y up), top to bottom. Text is kLineSize high
// (12 CSS px on a 360 px phone); the field is a fingertip high.
constexpr float kLineSize = 0.36f, kLineStep = 0.42f, kTextW = 9.6f;
constexpr float kTitleY = 8.5f;
constexpr float kCameraY = 5.15f, kCameraW = 6.4f, kCameraH = 4.8f;  // 4:3, as a camera's picture
constexpr float kFieldY = 1.85f, kFieldW = 9.6f, kFieldH = 1.5f;
constexpr float kLastY = 0.7f;
constexpr float kTableY = -0.15f, kCommitmentY = -0.55f, kCommitmentSize = 0.32f;
constexpr float kRowsY = -1.5f, kRowStep = 0.4f;
constexpr float kCountsY = kRowsY - kRowStep * float(WatchView::kRows) - 0.15f;

ObjectId line(World& w, std::string name, float y, uint32_t color = kCream, float size = kLineSize) {
  const ObjectId id = addBox(w, std::move(name), {0, y, 0}, kTextW, size * 1.3f, kPanelContent);
  w.at(id).label = {"", size, color, false};
  return id;
}

void addTexts(World& w, WatchView& v) {
  v.cameraLines = {line(w, "cameraLine0", kCameraY + kLineStep / 2), line(w, "cameraLine1", kCameraY - kLineStep / 2)};
  v.lastLines = {line(w, "watchLast0", kLastY + kLineStep / 2), line(w, "watchLast1", kLastY - kLineStep / 2)};
  v.tableLine = line(w, "watchTable", kTableY, kGold);
  v.commitment = {line(w, "watchCommitment0", kCommitmentY, kCream, kCommitmentSize),
                  line(w, "watchCommitment1", kCommitmentY - 0.38f, kCream, kCommitmentSize)};
  for (size_t i = 0; i < v.rows.size(); ++i) v.rows[i] = line(w, "watchRow" + std::to_string(i), kRowsY - kRowStep * float(i));
  v.counts = line(w, "watchCounts", kCountsY);
  v.expected = line(w, "watchExpected", kCountsY - kLineStep);
  v.spread = line(w, "watchSpread", kCountsY - 2 * kLineStep, kGold);
  for (size_t d = 0; d < v.dice.size(); ++d)
    v.dice[d] = line(w, "watchDie" + std::to_string(d), kCountsY - kLineStep * float(3 + d));
}

}  // namespace

void buildWatch(World& w, const SceneContext& context) {
  const SceneOptions& options = context.options;
  addImage(w, "background", "bg_menu", {0, 0, 0}, kViewWidth, kViewHeight, kBackground);
  addImage(w, "watchPanel", "check_panel", {0, 0, 0}, 10.4f, 18.8f, kPanel);
  const ObjectId self = w.create("WatchView");
  WatchView& v = w.add<WatchView>(self);
  v.language = &context.language();
  if (options.loadWatch) v.watch = options.loadWatch();
  v.save = options.saveWatch;
  const texts::Language& l = *v.language;

  ObjectId back = button(w, "backBtn", "btn_back", {-4.3f, kTitleY, 0}, 1.5f);
  w.bind(back, control::kBack, [&w] { w.loadScene(kMenuScene); });
  const ObjectId join = addImage(w, "joinRoomBtn", "btn_pill", {3.55f, kTitleY, 0}, 3.1f, 1.3f, kUi);
  w.at(join).label = {std::string(texts::text(Text::GuestTitle, l)), 0.38f, kCream, true};
  w.bind(join, control::kJoinRoom, [&w] { w.loadScene(kGuestScene); });
  const ObjectId title = line(w, "watchTitle", kTitleY, kGold, 0.5f);
  w.at(title).label = {std::string(texts::text(Text::WatchTitle, l)), 0.5f, kGold, true};
  v.camera = addBox(w, "camera", {0, kCameraY, 0}, kCameraW, kCameraH, kPanelContent);
  v.field = addImage(w, "pasteField", "seed_field", {0, kFieldY, 0}, kFieldW, kFieldH, kPanelContent);
  w.bind(v.field, control::kPasteField, [&w, self] {
    if (auto* view = w.behaviour<WatchView>(self)) view->fieldPressed();
  });
  v.fieldText = addBox(w, "pasteFieldText", {0, kFieldY, 0}, kFieldW - 0.5f, kLineSize * 1.3f, kPanelContent + 1);
  w.at(v.fieldText).label = {"", kLineSize, kInk, false};
  addTexts(w, v);
  v.cameraWanted = options.camera;
  if (!options.camera) v.cameraText = scanAdvice(ScanEvent::Kind::Unavailable);
  control::bindKeys(w, control::watchKeys());
  v.refresh();
}

}  // namespace baucua::app
