/*
 * Moves the turn round one ring, Closed, Opening, Open, Closing, Shaking and back to Closed, one
 * accepted input at a time.
 */
#include "dice_table/turn_flow.h"

namespace baucua {

TurnStep TurnFlow::start() {
  phase_ = TurnPhase::Closed;
  return {.taken = true, .draw = true};
}

TurnStep TurnFlow::on(TurnInput input) {
  using P = TurnPhase;
  using I = TurnInput;
  auto to = [this](P next) {
    phase_ = next;
    return TurnStep{.taken = true};
  };
  switch (phase_) {
    case P::Closed:
      if (input != I::Press) break;
      // The reveal is asked for at the press, not when the slide ends.
      phase_ = P::Opening;
      return {.taken = true, .reveal = true};
    case P::Opening:
      if (input == I::OpenSlideEnded) return to(P::Open);
      break;
    case P::Open:
      if (input == I::Press) return to(P::Closing);
      break;
    case P::Closing:
      if (input == I::CloseSlideEnded) return to(P::Shaking);
      break;
    case P::Shaking:
      if (input != I::JiggleEnded) break;
      phase_ = P::Closed;
      return {.taken = true, .draw = true};
  }
  // Every break lands here with the phase unchanged, so a second press during a slide does
  // nothing.
  return {};
}

void TurnFlow::settle() {
  // Closed and Open match neither line, so settling twice changes nothing.
  if (phase_ == TurnPhase::Opening) phase_ = TurnPhase::Open;
  if (phase_ == TurnPhase::Closing || phase_ == TurnPhase::Shaking) phase_ = TurnPhase::Closed;
}

}  // namespace baucua
