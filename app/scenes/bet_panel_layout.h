// Bau Cua app: the bet panel of "20192020": where its seats, chips, buttons
// and cells stand on the panel, their controls and keys, and its tie to the
// bowl.
#pragma once

#include <memory>

#include "app/scenes/round_events.h"
#include "app/texts/texts.h"
#include "bet_board/kept_table.h"
#include "dice_table/turn_ctrl.h"
#include "engine/world.h"

namespace baucua {
class BetPanelCtrl;
}

namespace baucua::app {

// Builds the panel's objects over c.betCanvas (which must be made), adds
// the panel's controller, and has the bowl lock and settle the board and
// the table's end hand its stakes back, each told to `rounds`. Its words
// are in `language`.
void addBetPanel(engine::World& w, Game2019Ctrl& c, std::shared_ptr<bets::KeptTable> table,
                 const RoundEvents& rounds, const texts::Language& language = texts::kVietnamese);

// The bet panel of the active scene, or nullptr when it has none; const
// through a const World.
BetPanelCtrl* betPanelOf(engine::World& w);
const BetPanelCtrl* betPanelOf(const engine::World& w);

// The pictures the panel shows, for the scenes' list of stems.
const std::vector<std::string>& betPanelStems();

}  // namespace baucua::app
