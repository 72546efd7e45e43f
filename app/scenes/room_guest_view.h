// Bau Cua app: a guest's phone in a room. It scans the host's join code
// (or takes it pasted), shows its answer code large for the host to scan,
// then plays from its own seat on the host's board: its name and colour,
// seat and chips, the six animals to stake on while the bowl is open, the
// bowl's state, the dice at each open, its payout, and the round's check
// (room::Guest's): verified, or a red alarm that says what failed. Its
// chain's top seed comes from the world's random source and is kept with
// its name, so that a reload joins again with the same seat and chips.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game/room_wire.h"
#include "app/scenes/room_screen.h"
#include "app/scenes/scenes.h"
#include "bet_board/player.h"
#include "room/guest.h"

namespace baucua::app {

class RoomGuestView final : public RoomScreen {
 public:
  enum class Stage { NoWire, Scan, Answer, Joining, Seated, Refused };

  const char* className() const override { return "RoomGuestView"; }

  std::function<std::unique_ptr<RoomWire>()> makeWire;
  std::function<std::string()> load;
  std::function<void(const std::string&)> save;
  // Tells a screen reader the bowl's close, and the open with this phone's
  // payout and check.
  std::function<void(std::string_view)> said;

  // Shown by stage: the scanning parts, the answer code, the play parts,
  // and the way to the watch view when the phones cannot reach each other.
  engine::ObjectId scanGroup, answerGroup, playGroup, watchGroup;
  engine::ObjectId nameField, nameText, colourBtn, answerQr, answerHint, chipMark;
  std::array<engine::ObjectId, 2> statusLines{}, checkLines{};
  engine::ObjectId seatLine, bowlLine, stakesLine, diceLine, payoutLine;
  std::array<engine::ObjectId, bets::kChips.size()> chips{};

  void start() override;
  void update(float dt) override;

  void fieldPressed() override;
  void namePressed();
  void colourPressed();
  void chipPressed(bets::Chips amount);
  void cellPressed(int animal);
  void undoPressed();
  engine::ObjectId editedField() const override { return editingName_ ? nameField : field; }

  Stage stage() const { return stage_; }
  const room::Guest* guest() const { return guest_.get(); }
  const std::string& answerText() const { return answerText_; }
  bool bowlOpen() const { return bowlOpen_; }
  const std::vector<bets::Stake>& stakes() const { return stakes_; }
  // The payout of the latest open this phone saw; none before one.
  std::optional<bets::Chips> lastDelta() const { return lastDelta_; }

 protected:
  bool reading() const override { return stage_ == Stage::Scan; }
  void scanned(std::string_view text) override;
  void committed(std::string_view text) override;
  void refresh() override;

 private:
  void restore();
  void makeGuest(const std::optional<fair::Digest>& top, std::string table);
  void keep();
  void onEvent(const RoomWire::Event& e);
  void onMessage(const room::Message& m);
  void toHost(const room::Message& m);
  void say(std::string text, bool alarm = false);
  void refreshPlay();
  void refreshCheck();
  bets::Chips staked() const;

  std::unique_ptr<RoomWire> wire_;
  std::unique_ptr<room::Guest> guest_;
  std::string name_;
  int colour_ = 0;
  std::string key_;  // 32 hex digits: the seat answers to this phone only
  Stage stage_ = Stage::Scan;
  bool editingName_ = false;
  bool watchOffered_ = false;
  std::string answerText_;
  std::string status_;
  bool alarm_ = false;
  bool openToSay_ = false;  // an open came: the next refresh tells the screen reader
  bool bowlOpen_ = true;
  bets::Chips chip_ = bets::kChips[0];
  std::vector<bets::Stake> stakes_;
  std::optional<room::Open> lastOpen_;
  std::optional<bets::Chips> lastDelta_;
};

// The words of a fault of a guest's check (FaultLeftOutAfterSending takes
// the seconds as {0}).
texts::Text faultWords(room::Fault fault);

// The guest's screen of the active scene, if any.
RoomGuestView* roomGuestOf(engine::World& w);
const RoomGuestView* roomGuestOf(const engine::World& w);

}  // namespace baucua::app
