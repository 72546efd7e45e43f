// Bau Cua app: the fair rounds on screen in a game scene. The table code
// and round number sit small at the top between the corner buttons, with a
// check button beside them; the check view it opens shows the whole
// commitment, the table's QR code (for a phone that watches) beside the
// last revealed round (number, seed, player seed, animals, and its QR code)
// with a line saying what to do with them, each die's counts, the last 10
// revealed rounds, how often each animal came up against the expected sixth
// and the chi-square verdict, the player-seed field and, where the platform
// can save a file, the button that saves the journal with the line saying
// where it went.
// Pressing "check" again, or anywhere else on the view, closes it and
// leaves the table as it was.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/scenes/arrangement.h"
#include "app/texts/texts.h"
#include "dice_table/turn_ctrl.h"
#include "engine/world.h"

namespace baucua::app {

// Picture stems that start with this name the QR code of the rest.
inline constexpr std::string_view kQrStemPrefix = "qr ";
// The SVG of the QR code a picture stem names (kQrStemPrefix + text): dark
// modules on white with a 4-module quiet zone, in alphanumeric mode when
// every letter allows it (fair::compactQrCode). "" for any other stem.
std::string qrPicture(std::string_view stem);

class FairView final : public engine::Behaviour {
 public:
  static constexpr const char* kSeedField = "seedField";  // the player-seed field's control

  const char* className() const override { return "FairView"; }

  engine::ObjectId turn;       // the object of the scene's TurnCtrl
  engine::ObjectId tableLine;  // "Bàn 7F3A-91C2 · ván 12"
  engine::ObjectId checkBtn, panel, qr, tableQr, field, fieldText;
  std::array<engine::ObjectId, 2> commitment{}, seed{};
  engine::ObjectId roundLine, playerSeedLine, animalsLine, counts, expected, spread;
  std::array<engine::ObjectId, 3> dice{};  // each die's counts, under the table's QR code
  std::array<engine::ObjectId, 10> history{};
  // The save button and its line; null without a saver.
  engine::ObjectId saveBtn, saveLine;
  std::function<std::string(const std::string& tableCode)> saveJournal;
  const texts::Language* language = &texts::kVietnamese;  // of every line on the view; never null

  // Editing the player seed: the field takes typed text while the bowl is
  // open and the view is up; Enter sets it, Escape drops it.
  bool editing = false;
  std::string draft;

  // Repaints everything from the table.
  void refresh();
  // The field was pressed: starts editing when the bowl is open.
  void fieldPressed();
  // Typed text, Backspace, Enter and Escape while editing.
  void type(std::string_view utf8);
  // The draft becomes `utf8`, as much of it as the seed can hold (whole
  // letters); invalid UTF-8 leaves the draft as it was.
  void replace(std::string_view utf8);
  void backspace();
  void commit();
  void cancel();
  // The save button was pressed: saves through saveJournal and shows its
  // line until the view closes.
  void savePressed();

 private:
  void refreshRevealed(const fair::Reveal* r);  // the last opened round; null: none yet
  void refreshHistory(const fair::Table& t);    // the last 10 rounds and the counts
};

// Builds the fair view of the scene's turn controller c, from `layer` up;
// with saveJournal (SceneOptions::saveJournal), its save button. Its words
// are in `language`.
void addFairView(engine::World& w, TurnCtrl& c, int layer,
                 std::function<std::string(const std::string& tableCode)> saveJournal = {},
                 const texts::Language& language = texts::kVietnamese);

// The check view's wide arrangement: two columns on a panel turned on its side.
void addCheckViewLandscape(Landscape& l);

// The fair view of the active scene while its player seed is being edited.
FairView* editingFairView(engine::World& w);
const FairView* editingFairView(const engine::World& w);

}  // namespace baucua::app
