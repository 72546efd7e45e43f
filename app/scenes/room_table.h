// Bau Cua app: a room's host side hooked up to the table of "20192020".
// The host (room/host.h) seats guests on the table's board, locks their
// reveals at each close, sets the room seed just before the draw, opens
// each round to them after settlement, and tells the journal its joins and
// leaves. How a message reaches a guest phone is the owner's: the headless
// runner's simulated phones (app/script/room_guests) or a platform's wires
// (app/scenes/room_host_view).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "room/host.h"

namespace engine {
class World;
}

namespace baucua {
class Game2019Ctrl;
class BetPanelCtrl;
}  // namespace baucua

namespace baucua::app {

class RoomTable {
 public:
  // Hands one message to a guest's phone.
  using Send = std::function<void(const room::Outgoing&)>;

  // table, panel and world must outlive the room.
  RoomTable(engine::World& world, Game2019Ctrl& table, BetPanelCtrl& panel, Send send);

  // Takes the table's room hook and its bowl: call once, as the owner starts.
  void hookUp();
  // A message from the guest of connection `from`: the host's replies go
  // out, the board shows the change, the journal its joins and leaves.
  void receive(room::ConnId from, const room::Message& message);

  const room::Host& host() const { return host_; }
  // The board's players' names that are guests now in the room.
  bool presentGuest(const std::string& name) const;

 private:
  void deliver(const std::vector<room::Outgoing>& out);
  void bowl(bool open);
  void journal();

  engine::World& world_;
  Game2019Ctrl& table_;
  BetPanelCtrl& panel_;
  Send send_;
  room::Host host_;
  std::optional<room::RoomRound> round_;
  std::string seeded_;  // the room seed this room set last, "" after it was cleared
};

}  // namespace baucua::app
