// Bau Cua app: the host's room on the table of "20192020". The table's room
// button opens a panel with the join QR code for the next guest (the
// platform's wire makes its text), a camera area that reads the guest's
// answer code (pasted text where no camera reads it), what the last step
// did, and the guests with their seats and chips. Each guest's lines travel
// over its wire as room::encode texts; RoomTable plays them on the table.
// The board marks each guest's seat with a phone mark in its colour.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/game/room_wire.h"
#include "app/scenes/arrangement.h"
#include "app/scenes/room_screen.h"
#include "app/scenes/room_table.h"
#include "bet_board/player.h"

namespace baucua::app {

struct SceneContext;

class RoomHostView final : public RoomScreen {
 public:
  const char* className() const override { return "RoomHostView"; }

  std::function<std::unique_ptr<RoomWire>()> makeWire;  // none: no wires here
  engine::ObjectId button, panel, qr, qrHint, title;
  std::array<engine::ObjectId, 2> statusLines{};
  std::array<engine::ObjectId, bets::kMaxPlayers> guestLines{}, marks{};

  void update(float dt) override;
  // The table's room button: opens the room (its wire at the first press)
  // and shows the panel, or hides it.
  void togglePressed();
  bool shown() const;
  // The join offer's QR text shown now; "" while it is being made.
  const std::string& joinText() const { return joinText_; }
  // The room, once opened.
  const RoomTable* room() const { return room_ ? &*room_ : nullptr; }

 protected:
  bool reading() const override { return shown() && wire_ != nullptr; }
  void scanned(std::string_view text) override;
  void refresh() override;

 private:
  void open();
  void onEvent(const RoomWire::Event& e);
  void onLine(RoomWire::Link link, const std::string& line);
  void send(const room::Outgoing& o);
  void say(std::string text, bool alarm = false);
  void refreshGuests();
  void placeMarks();

  std::unique_ptr<RoomWire> wire_;
  std::optional<RoomTable> room_;
  bool noWire_ = false;
  std::string joinText_;
  std::string status_;
  bool alarm_ = false;
  std::set<RoomWire::Link> answered_;  // links that had their first reply: the next guest's offer was made
};

// Adds the room button, its panel and the seat marks to "20192020".
void addRoomHost(engine::World& w, const SceneContext& context);
// Where the panel's parts stand when the table is wide.
void addRoomHostLandscape(Landscape& l);

// The host's room of the active scene, if any.
RoomHostView* roomHostOf(engine::World& w);
const RoomHostView* roomHostOf(const engine::World& w);

}  // namespace baucua::app
