// Bau Cua: the turn of a table as a pure state machine. One play button
// opens the bowl and closes it again; each move is an animation that holds
// the button until it ends; a close ends with the dice rattling, and the
// next outcome is drawn under the closed bowl. No engine objects, no time:
// the table feeds in the presses and the ends of its animations.
#pragma once

namespace baucua {

enum class TurnPhase {
  Closed,   // the bowl covers the drawn outcome; a press opens it
  Opening,  // the bowl slides off the plate
  Open,     // the outcome is shown; a press closes the bowl
  Closing,  // the bowl slides back onto the plate
  Shaking,  // the dice rattle under the closed bowl
};

enum class TurnInput {
  Press,            // the play button
  OpenSlideEnded,   // the bowl is off the plate
  CloseSlideEnded,  // the bowl is back on the plate
  JiggleEnded,      // the dice have stopped
};

// What one input did. An input the phase does not take (a press while an
// animation runs, an animation's end in another phase) is ignored: taken
// is false and nothing else is set.
struct TurnStep {
  bool taken = false;
  bool draw = false;    // a new outcome must be drawn now, under the closed bowl
  bool reveal = false;  // the bowl starts opening: the drawn round is revealed
  bool operator==(const TurnStep&) const = default;
};

class TurnFlow {
 public:
  // Table start: closed, the button free, and a first outcome to draw.
  TurnStep start();
  TurnStep on(TurnInput input);
  // An animation that could not start will never end: the phase it was
  // heading for, with the button free. Opening becomes Open; Closing and
  // Shaking become Closed, with no draw.
  void settle();

  TurnPhase phase() const { return phase_; }
  // The bowl is off the plate or on its way off.
  bool isOpen() const { return phase_ == TurnPhase::Opening || phase_ == TurnPhase::Open; }
  // No animation holds the button.
  bool isMovingDone() const { return phase_ == TurnPhase::Closed || phase_ == TurnPhase::Open; }

 private:
  TurnPhase phase_ = TurnPhase::Closed;
};

}  // namespace baucua
