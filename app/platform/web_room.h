// Bau Cua app, web build: the room's wires to other phones (app/game/room_wire.h)
// as WebRTC data channels, kept by web/room.js, which the page's
// Module.baucuaRoom (web/index.html) fetches only when a first wire is made,
// so the first visit downloads none of it.
#pragma once

#include <memory>

#include "app/game/room_wire.h"

namespace baucua::app::web {

// A new set of wires: a host's links to its guests, or a guest's link to
// its host (the first call decides which). What the page reports between
// two frames waits for poll(); a wire that is destroyed closes its links.
std::unique_ptr<RoomWire> makeRoomWire();

}  // namespace baucua::app::web
