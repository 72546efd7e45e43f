// The guest's screen (RoomGuestView), upright only. Top to bottom: the back
// button and the title; the name field and the colour; the middle, by
// stage: the camera's area and the paste field (scanning the join code),
// the answer code (for the host to scan), or the six animals and the chips
// (seated); then what the last step did, the seat and chips, the bowl, the
// stakes, the dice, the payout and the round's check; at the foot the way
// to the watch view (when the phones cannot reach each other) and Undo.
#include "app/scenes/controls.h"
#include "app/scenes/fair_view.h"
#include "app/scenes/room_guest_view.h"
#include "app/scenes/scene_kit.h"
#include "app/scenes/scene_registry.h"
#include "app/scenes/table_kit.h"
#include "bet_panel/money_text.h"
#include "dice_table/animals.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;
using texts::Text;

// Colours are RGBA, with the last byte at full opacity.
constexpr uint32_t kGold = 0xffd54fff, kCream = 0xfff3d6ff, kInk = 0x3a080cff, kGreen = 0x8be08bff,
                   kRed = 0xff5a4fff;
constexpr float kLine = 0.36f, kLineW = 9.6f;
constexpr float kTitleY = 8.6f, kNameY = 7.05f, kCameraY = 3.4f, kFieldY = -0.1f, kQrY = 2.75f, kQrSide = 6.9f;
// Cells are 2.9 wide on a step of 3.1, which leaves a gap of 0.2 between neighbours; changing one
// without the other closes or widens it.
constexpr float kCellTop = 4.55f, kCellStep = 3.1f, kCellSize = 2.9f, kChipsY = -0.55f, kChipStep = 2.6f;
constexpr float kStatusY = -1.75f, kFootY = -7.9f;

std::string words(Text key, const texts::Language& l) { return std::string(texts::text(key, l)); }

// Makes an empty text line, 1.3 times as high as its letters. The text comes later from refresh()
// and its helpers, so a new line stays blank until one of them writes to it.
ObjectId line(World& w, std::string name, float y, ObjectId parent, uint32_t color = kCream, float size = kLine) {
  const ObjectId id = addBox(w, std::move(name), {0, y, 0}, kLineW, size * 1.3f, kPanelContent, parent);
  w.at(id).label = {"", size, color, false};
  return id;
}

// An empty parent of no size at the origin, so its children keep plain view coordinates. refresh()
// switches a whole stage by setting `shown` on its group alone.
ObjectId group(World& w, const char* name) {
  const ObjectId id = addBox(w, name, {0, 0, 0}, 0, 0, kPanelContent);
  w.at(id).isPanel = true;
  return id;
}

// Binds a control to an action on the view. The view is looked up by its id at each press instead
// of being held by pointer, so a press that finds no view does nothing.
template <class F>
void bindTo(World& w, ObjectId id, std::string control, ObjectId self, F f) {
  w.bind(id, std::move(control), [&w, self, f] {
    if (auto* v = w.behaviour<RoomGuestView>(self)) f(*v);
  });
}

void addScanParts(World& w, RoomGuestView& v, ObjectId self) {
  v.scanGroup = group(w, "guestScan");
  v.camera = addBox(w, "guestCamera", {0, kCameraY, 0}, 6.4f, 4.8f, kPanelContent, v.scanGroup);
  // The two lines sit 0.42 apart, centred on the camera's area.
  v.cameraLines = {line(w, "guestCamera0", kCameraY + 0.21f, v.scanGroup), line(w, "guestCamera1", kCameraY - 0.21f, v.scanGroup)};
  v.field = addImage(w, "guestField", "seed_field", {0, kFieldY, 0}, 9.6f, 1.5f, kPanelContent, v.scanGroup);
  bindTo(w, v.field, control::kRoomPaste, self, [](RoomGuestView& g) { g.fieldPressed(); });
  v.fieldText = line(w, "guestFieldText", kFieldY, v.scanGroup, kInk);
  // line() places text on the same layer as the field's picture, so it is raised by one to be
  // drawn over it.
  w.at(v.fieldText).layer = kPanelContent + 1;
  v.answerGroup = group(w, "guestAnswer");
  v.answerQr = addImage(w, "guestAnswerQr", "check_panel", {0, kQrY, 0}, kQrSide, kQrSide, kPanelContent, v.answerGroup);
  // The picture given above is only a placeholder: it stays off until refresh() has an answer text
  // to draw as a QR code.
  w.at(v.answerQr).hasImage = false;
  v.answerHint = line(w, "guestAnswerHint", kQrY - kQrSide / 2 - 0.35f, v.answerGroup, kGold);
}

void addPlayParts(World& w, RoomGuestView& v, ObjectId self) {
  v.playGroup = group(w, "guestPlay");
  for (int a = 0; a < 6; ++a) {
    // Three columns by two rows, centred on x = 0. Animal 4 has column 4 % 3 - 1 = 0 and row 4 / 3
    // = 1, so it lies at x = 0, y = 4.55 - 3.1 = 1.45.
    const Vec3 at{kCellStep * float(a % 3 - 1), kCellTop - kCellStep * float(a / 3), 0};
    const ObjectId cell = addImage(w, std::string("guestCell") + kAnimals[size_t(a)].key,
                                   (std::string("result_") + kAnimals[size_t(a)].stem).c_str(), at, kCellSize, kCellSize,
                                   kPanelContent, v.playGroup);
    bindTo(w, cell, control::guestCellControl(a), self, [a](RoomGuestView& g) { g.cellPressed(a); });
  }
  for (size_t i = 0; i < bets::kChips.size(); ++i) {
    const bets::Chips c = bets::kChips[i];
    const std::string stem = "chip_" + std::to_string(c);
    // v.chips[i] must stay the button of bets::kChips[i], because refreshPlay() finds the chosen
    // chip by that shared index. The offset of 1.5 centres a row of four: x = -3.9, -1.3, 1.3 and
    // 3.9.
    v.chips[i] = addImage(w, "guestChip" + std::to_string(c), stem.c_str(), {kChipStep * (float(i) - 1.5f), kChipsY, 0},
                          1.5f, 1.5f, kPanelContent, v.playGroup);
    w.at(v.chips[i]).label = {std::to_string(c), 0.42f, 0xffffffff, true};
    bindTo(w, v.chips[i], control::guestChipControl(c), self, [c](RoomGuestView& g) { g.chipPressed(c); });
  }
  // The ring starts on the first chip, one layer above the buttons; refreshPlay() moves it to the
  // chosen one.
  v.chipMark = addImage(w, "guestChipMark", "chip_ring", w.at(v.chips[0]).position, 1.7f, 1.7f, kPanelContent + 1, v.playGroup);
  const ObjectId undo = addImage(w, "guestUndoBtn", "btn_pill", {3.0f, kFootY, 0}, 3.6f, 1.4f, kPanelContent, v.playGroup);
  w.at(undo).label = {words(Text::Undo, *v.language), 0.42f, kCream, true};
  bindTo(w, undo, control::kGuestUndo, self, [](RoomGuestView& g) { g.undoPressed(); });
}

// The status lines get no parent, so they show at every stage; the others belong to playGroup and
// disappear with it.
void addLines(World& w, RoomGuestView& v) {
  const ObjectId none{};
  v.statusLines = {line(w, "guestStatus0", kStatusY, none), line(w, "guestStatus1", kStatusY - 0.42f, none)};
  v.seatLine = line(w, "guestSeat", -2.85f, v.playGroup, kGold);
  v.bowlLine = line(w, "guestBowl", -3.3f, v.playGroup);
  v.stakesLine = line(w, "guestStakes", -3.75f, v.playGroup);
  v.diceLine = line(w, "guestDice", -4.3f, v.playGroup, kGold, 0.46f);
  v.payoutLine = line(w, "guestPayout", -4.85f, v.playGroup);
  v.checkLines = {line(w, "guestCheck0", -5.45f, v.playGroup), line(w, "guestCheck1", -5.87f, v.playGroup)};
}

}  // namespace

void buildGuest(World& w, const SceneContext& context) {
  const SceneOptions& options = context.options;
  addImage(w, "background", "bg_menu", {0, 0, 0}, kViewWidth, kViewHeight, kBackground);
  addImage(w, "guestPanel", "check_panel", {0, 0, 0}, 10.4f, 18.8f, kPanel);
  const ObjectId self = w.create("RoomGuestView");
  RoomGuestView& v = w.add<RoomGuestView>(self);
  // Set before the parts are built, since addPlayParts() already reads v.language for the Undo
  // label.
  v.language = &context.language();
  v.makeWire = options.roomWire;
  v.load = options.loadRoomGuest;
  v.save = options.saveRoomGuest;
  v.said = context.rounds.said;
  v.cameraWanted = options.camera;
  // Without a camera the area asks for a pasted code instead. This is set only once, as refresh()
  // rewrites cameraText only when a camera is wanted.
  if (!options.camera) v.cameraText = words(Text::GuestPasteJoin, *v.language);
  const texts::Language& l = *v.language;

  const ObjectId back = button(w, "backBtn", "btn_back", {-4.3f, kTitleY, 0}, 1.5f);
  w.bind(back, control::kBack, [&w] { w.loadScene(kMenuScene); });
  const ObjectId title = addBox(w, "guestTitle", {0.7f, kTitleY, 0}, 7.0f, 0.65f, kPanelContent);
  w.at(title).label = {words(Text::GuestTitle, l), 0.5f, kGold, true};
  v.nameField = addImage(w, "guestNameField", "seed_field", {-0.85f, kNameY, 0}, 7.9f, 1.3f, kPanelContent);
  bindTo(w, v.nameField, control::kGuestName, self, [](RoomGuestView& g) { g.namePressed(); });
  v.nameText = addBox(w, "guestNameText", {-0.85f, kNameY, 0}, 7.4f, kLine * 1.3f, kPanelContent + 1);
  w.at(v.nameText).label = {"", kLine, kInk, false};
  v.colourBtn = addImage(w, "guestColourBtn", "btn_pill", {4.25f, kNameY, 0}, 1.6f, 1.3f, kPanelContent);
  // The dot is the sample of the player's colour: refresh() recolours this label, not the button's
  // picture.
  w.at(v.colourBtn).label = {"●", 0.7f, kCream, true};
  bindTo(w, v.colourBtn, control::kGuestColour, self, [](RoomGuestView& g) { g.colourPressed(); });
  addScanParts(w, v, self);
  addPlayParts(w, v, self);
  addLines(w, v);
  // A group of its own, because the offer to watch follows watchOffered_ and not the stage. It can
  // appear beside Undo: this button ends at x = 0.2 and Undo starts at 1.2.
  v.watchGroup = group(w, "guestWatch");
  const ObjectId watch = addImage(w, "guestWatchBtn", "btn_pill", {-2.2f, kFootY, 0}, 4.8f, 1.4f, kPanelContent, v.watchGroup);
  w.at(watch).label = {words(Text::MenuWatch, l), 0.42f, kCream, true};
  w.bind(watch, control::kWatch, [&w] { w.loadScene(kWatchScene); });
  control::bindKeys(w, control::watchKeys());
}

// ---- What the screen shows, by stage.

void RoomGuestView::refresh() {
  World& w = world();
  const texts::Language& l = *language;
  // The name can only be in editing while some field is. Clearing the flag here makes the name
  // line below show the stored name again instead of a leftover draft.
  if (!editing) editingName_ = false;
  w.at(scanGroup).shown = stage_ == Stage::Scan;
  // The answer code stays up while joining, so moving from one stage to the other changes nothing
  // in this group.
  w.at(answerGroup).shown = stage_ == Stage::Answer || stage_ == Stage::Joining;
  w.at(playGroup).shown = stage_ == Stage::Seated;
  w.at(watchGroup).shown = watchOffered_;
  w.at(nameText).label.text = editingName_ ? draft + "|" : texts::format(Text::GuestName, {name_}, l);
  // The shift makes room for the alpha byte: 0x123456 becomes 0x123456ff. colour_ has to be a
  // valid index into kSeatColours.
  w.at(colourBtn).label.color = (bets::kSeatColours[size_t(colour_)] << 8) | 0xffu;  // RGB to RGBA
  if (cameraWanted) cameraText = words(Text::GuestScanJoin, l);
  showTwoLines(w, cameraLines, cameraText);
  showField(Text::GuestPasteJoin);
  w.at(answerQr).hasImage = !answerText_.empty();
  // The prefix makes the stem name a QR code of the text after it, not a stored picture.
  if (!answerText_.empty()) w.at(answerQr).picture = w.picture(std::string(kQrStemPrefix) + answerText_);
  w.at(answerHint).label.text = answerText_.empty() ? "" : words(Text::GuestShowAnswer, l);
  showTwoLines(w, statusLines, status_);
  for (ObjectId s : statusLines) w.at(s).label.color = alarm_ ? kRed : kCream;
  refreshPlay();
  refreshCheck();
  // Has to follow refreshPlay() and refreshCheck(), because the spoken words are read back from
  // the labels those two have just written. Empty lines are skipped, so no double spaces arise.
  // Inside this block `words` is the string, not the helper function.
  if (openToSay_ && said) {
    // The dice, this phone's payout and the round's check, as they are shown.
    std::string words;
    for (ObjectId id : {diceLine, payoutLine, checkLines[0], checkLines[1]})
      if (const std::string& t = w.at(id).label.text; !t.empty()) words += (words.empty() ? "" : " ") + t;
    said(words);
  }
  // Cleared even when there is no speaker callback, so each opening is said at most once and later
  // repaints stay silent.
  openToSay_ = false;
}

void RoomGuestView::refreshPlay() {
  World& w = world();
  const texts::Language& l = *language;
  // If chip_ matches none of the chips, the ring keeps its place.
  for (size_t i = 0; i < chips.size(); ++i)
    if (bets::kChips[i] == chip_) w.at(chipMark).position = w.at(chips[i]).position;
  // Seats count from 0 but are shown from 1. The chips shown are those still free to stake: 100
  // chips with 30 staked read as 70. Without a seat the line is blank.
  const std::optional<int> seat = guest_->seat();
  w.at(seatLine).label.text =
      seat ? texts::format(Text::GuestSeat, {std::to_string(*seat + 1), chipsText(guest_->chips() - staked())}, l) : "";
  w.at(bowlLine).label.text = words(bowlOpen_ ? Text::GuestBowlOpen : Text::GuestBowlClosed, l);
  std::string stakes;
  for (const bets::Stake& s : stakes_)
    stakes += (stakes.empty() ? "" : ", ") +
              texts::format(Text::GuestStake, {texts::animalName(s.animal, l), chipsText(s.amount)}, l);
  w.at(stakesLine).label.text = stakes.empty() ? words(Text::GuestNoStakes, l) : texts::format(Text::GuestStakes, {stakes}, l);
  std::string dice, payout;
  // Before the first opening there is no lastOpen_, and the empty string written below blanks the
  // line.
  if (lastOpen_) {
    std::string animals;
    for (int f : lastOpen_->faces) animals += (animals.empty() ? "" : " ") + std::string(texts::animalName(f, l));
    dice = texts::format(Text::GuestDice, {std::to_string(lastOpen_->round), animals}, l);
  }
  // No delta leaves the payout blank, while a delta of zero has words of its own. A loss is
  // negated first, so -20 is passed on as 20.
  if (lastDelta_)
    payout = *lastDelta_ > 0   ? texts::format(Text::GuestWon, {chipsText(*lastDelta_)}, l)
             : *lastDelta_ < 0 ? texts::format(Text::GuestLost, {chipsText(-*lastDelta_)}, l)
                               : words(Text::GuestEven, l);
  w.at(diceLine).label.text = dice;
  w.at(payoutLine).label.text = payout;
}

void RoomGuestView::refreshCheck() {
  World& w = world();
  const texts::Language& l = *language;
  const auto& c = guest_->lastCheck();
  std::string text;
  uint32_t color = kCream;
  if (c) {
    const std::string k = std::to_string(c->round);
    // A left-out round keeps the cream set above; only a pass or an alarm changes the colour.
    switch (c->verdict) {
      case room::Verdict::Passed:
        text = texts::format(Text::GuestVerified, {k}, l);
        color = kGreen;
        break;
      case room::Verdict::LeftOut: text = texts::format(Text::GuestLeftOut, {k}, l); break;
      case room::Verdict::Alarm:
        // The fault's own words are formatted first, then inserted after the round number.
        text = texts::format(Text::GuestAlarm, {k, texts::format(faultWords(c->fault), {"0"}, l)}, l);
        color = kRed;
        break;
    }
  }
  // Written even when there is no check yet, so text from an earlier one cannot linger.
  showTwoLines(w, checkLines, text);
  for (ObjectId id : checkLines) w.at(id).label.color = color;
}

}  // namespace baucua::app
