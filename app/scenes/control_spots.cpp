/*
 * Turns the active scene's pressable objects into a list of places and spoken words. controlSpots
 * filters and measures the objects and asks controlWords for each one's words; controlWords tries
 * seats, cells and fields whose words lie on other objects, then the object's own label, and
 * leaves what remains to wordless. The lookups by name depend on the names the scene builders
 * give, such as "seatName1" or "seedFieldText", so renaming an object there silently empties its
 * words here.
 */
#include "app/scenes/control_spots.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/scenes/controls.h"
#include "bet_board/player.h"
#include "dice_table/animals.h"

namespace baucua::app {
namespace {

using texts::Text;

std::string labelOf(const engine::World& w, const std::string& name) {
  const engine::Object* o = w.get(w.findByName(name));
  return o ? o->label.text : std::string();
}

// The words of a control that shows none, by what it is.
std::string wordless(const engine::World& w, const engine::Object& o, const texts::Language& l) {
  // The play control keeps one name for both of its actions, so the picture now on it tells
  // shaking from opening. The check and room controls are likewise shared by two objects, told
  // apart by object name.
  const std::string_view picture = w.pictureName(o.picture);
  const std::string& c = o.control;
  if (c == control::kPlay) return std::string(texts::text(picture == "btn_shake" ? Text::ControlShake : Text::ControlOpen, l));
  if (c == control::kSound) return std::string(texts::text(Text::ControlSound, l));
  if (c == control::kBack) return std::string(texts::text(Text::ControlBack, l));
  if (c == control::kExit) return std::string(texts::text(Text::ControlExit, l));
  if (c == control::kAddPlayer) return std::string(texts::text(Text::ControlAddPlayer, l));
  if (c == control::kRemovePlayer) return std::string(texts::text(Text::ControlRemovePlayer, l));
  if (c == control::kCheck) return std::string(texts::text(o.name == "checkView" ? Text::CheckClose : Text::CheckTitle, l));
  if (c == control::kRoom) return std::string(texts::text(o.name == "roomBtn" ? Text::RoomButton : Text::RoomClose, l));
  if (c == control::kRoomPaste) return labelOf(w, o.name + "Text");  // its words lie over it
  if (c == control::kGuestName) return labelOf(w, "guestNameText");
  if (c == control::kGuestColour) return std::string(texts::text(Text::GuestColour, l));
  for (int a = 0; a < 6; ++a)
    if (c == control::guestCellControl(a)) return std::string(texts::animalLongName(a, l));
  for (bets::Chips v : bets::kChips)
    if (c == control::guestChipControl(v)) return texts::format(Text::ControlChip, {std::to_string(v)}, l);
  // A control with no entry above is read out by its bare control name, so a new control without a
  // label needs a line here.
  return c;
}

}  // namespace

std::string controlWords(const engine::World& w, engine::ObjectId id, const texts::Language& l) {
  const engine::Object* o = w.get(id);
  if (!o) return {};
  const std::string& c = o->control;
  for (int seat = 0; seat < 6; ++seat)
    if (c == control::seatControl(seat)) {
      const std::string n = std::to_string(seat + 1);
      return texts::format(Text::ControlSeat, {labelOf(w, "seatName" + n), labelOf(w, "seatBalance" + n)}, l);
    }
  for (int a = 0; a < 6; ++a)
    if (c == control::cellControl(a)) {
      // A cell's total lies on a separate object and may be empty; it is then read as "0" so that
      // the sentence keeps its number.
      const std::string total = labelOf(w, std::string("cellTotal") + kAnimals[size_t(a)].key);
      return texts::format(Text::ControlCell, {texts::animalLongName(a, l), total.empty() ? "0" : total}, l);
    }
  if (c == "seedField") return labelOf(w, "seedFieldText");  // its words lie over it
  // Must come before the plain label test, which would read a chip as the bare "50". Only names
  // that start with "chip" match, so "guestChip50" does not.
  if (c.rfind("chip", 0) == 0 && !o->label.text.empty()) return texts::format(Text::ControlChip, {o->label.text}, l);
  if (!o->label.text.empty()) return o->label.text;
  return wordless(w, *o, l);
}

std::vector<ControlSpot> controlSpots(const engine::World& w, const texts::Language& l) {
  std::vector<ControlSpot> spots;
  w.forEachObject([&](engine::ObjectId id, const engine::Object& o) {
    // Key-only controls such as the cursor moves have zero size and are dropped here, as no tap
    // can land on them.
    if (o.control.empty() || !o.onPress || o.width == 0 || o.height == 0 || !w.isShown(id)) return;
    spots.push_back({o.control, controlWords(w, id, l), o.position.x, o.position.y,
                     o.width * std::fabs(o.scale.x), o.height * std::fabs(o.scale.y), o.layer});
  });
  // Stable, because objects of equal layer must keep the World order that decides which lies on
  // top.
  std::stable_sort(spots.begin(), spots.end(), [](const ControlSpot& a, const ControlSpot& b) { return a.layer < b.layer; });
  return spots;
}

}  // namespace baucua::app
