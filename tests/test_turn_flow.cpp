// The turn flow alone: every phase against every input, the button lock,
// and the order of draws and reveals over long runs of any inputs.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dice_table/turn_flow.h"

namespace baucua {
void PrintTo(const TurnStep& s, std::ostream* os) {
  *os << (s.taken ? "taken" : "ignored") << (s.draw ? " draw" : "") << (s.reveal ? " reveal" : "");
}
}  // namespace baucua

namespace baucua::test {
namespace {

using P = TurnPhase;
using I = TurnInput;

const char* name(P p) {
  switch (p) {
    case P::Closed: return "Closed";
    case P::Opening: return "Opening";
    case P::Open: return "Open";
    case P::Closing: return "Closing";
    case P::Shaking: return "Shaking";
  }
  return "?";
}

const char* name(I i) {
  switch (i) {
    case I::Press: return "Press";
    case I::OpenSlideEnded: return "OpenSlideEnded";
    case I::CloseSlideEnded: return "CloseSlideEnded";
    case I::JiggleEnded: return "JiggleEnded";
  }
  return "?";
}

// A started flow brought to phase p by the inputs a table feeds it.
TurnFlow flowAt(P p) {
  TurnFlow f;
  f.start();
  const std::vector<I> path{I::Press, I::OpenSlideEnded, I::Press, I::CloseSlideEnded};
  for (size_t i = 0; f.phase() != p && i < path.size(); ++i) f.on(path[i]);
  EXPECT_EQ(f.phase(), p) << "cannot reach " << name(p);
  return f;
}

constexpr TurnStep kIgnored{};
constexpr TurnStep kTaken{.taken = true};
constexpr TurnStep kReveal{.taken = true, .reveal = true};
constexpr TurnStep kDraw{.taken = true, .draw = true};

TEST(TurnFlow, EachPhaseTakesOneInputAndIgnoresTheOthers) {
  struct Case {
    P from;
    I input;
    P to;
    TurnStep step;
  };
  const Case cases[] = {
      {P::Closed, I::Press, P::Opening, kReveal},
      {P::Closed, I::OpenSlideEnded, P::Closed, kIgnored},
      {P::Closed, I::CloseSlideEnded, P::Closed, kIgnored},
      {P::Closed, I::JiggleEnded, P::Closed, kIgnored},

      {P::Opening, I::Press, P::Opening, kIgnored},
      {P::Opening, I::OpenSlideEnded, P::Open, kTaken},
      {P::Opening, I::CloseSlideEnded, P::Opening, kIgnored},
      {P::Opening, I::JiggleEnded, P::Opening, kIgnored},

      {P::Open, I::Press, P::Closing, kTaken},
      {P::Open, I::OpenSlideEnded, P::Open, kIgnored},
      {P::Open, I::CloseSlideEnded, P::Open, kIgnored},
      {P::Open, I::JiggleEnded, P::Open, kIgnored},

      {P::Closing, I::Press, P::Closing, kIgnored},
      {P::Closing, I::OpenSlideEnded, P::Closing, kIgnored},
      {P::Closing, I::CloseSlideEnded, P::Shaking, kTaken},
      {P::Closing, I::JiggleEnded, P::Closing, kIgnored},

      {P::Shaking, I::Press, P::Shaking, kIgnored},
      {P::Shaking, I::OpenSlideEnded, P::Shaking, kIgnored},
      {P::Shaking, I::CloseSlideEnded, P::Shaking, kIgnored},
      {P::Shaking, I::JiggleEnded, P::Closed, kDraw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name(c.from)) + " + " + name(c.input));
    TurnFlow f = flowAt(c.from);
    const TurnStep got = f.on(c.input);
    EXPECT_EQ(f.phase(), c.to) << "now " << name(f.phase());
    EXPECT_EQ(got, c.step);
  }
}

// The lock: the button is free only at rest, and the bowl counts as open
// from the press that opens it to the press that closes it.
TEST(TurnFlow, TheButtonIsHeldThroughEachAnimationAndTheBowlSideFlipsAtThePress) {
  struct Case {
    P phase;
    bool isOpen, isMovingDone;
  };
  const Case cases[] = {
      {P::Closed, false, true}, {P::Opening, true, false}, {P::Open, true, true},
      {P::Closing, false, false}, {P::Shaking, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.phase));
    const TurnFlow f = flowAt(c.phase);
    EXPECT_EQ(f.isOpen(), c.isOpen);
    EXPECT_EQ(f.isMovingDone(), c.isMovingDone);
  }
}

TEST(TurnFlow, StartDrawsUnderTheClosedBowlFromAnyPhase) {
  EXPECT_EQ(TurnFlow().phase(), P::Closed);
  for (const P p : {P::Closed, P::Opening, P::Open, P::Closing, P::Shaking}) {
    SCOPED_TRACE(name(p));
    TurnFlow f = flowAt(p);
    EXPECT_EQ(f.start(), kDraw);
    EXPECT_EQ(f.phase(), P::Closed);
  }
}

// An animation that could not start leaves the flow at rest on the side the
// press chose, with nothing drawn or revealed.
TEST(TurnFlow, SettleEndsAnAnimationThatNeverStartedOnItsSide) {
  const std::pair<P, P> cases[] = {
      {P::Closed, P::Closed}, {P::Opening, P::Open}, {P::Open, P::Open},
      {P::Closing, P::Closed}, {P::Shaking, P::Closed},
  };
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(name(from));
    TurnFlow f = flowAt(from);
    f.settle();
    EXPECT_EQ(f.phase(), to);
    EXPECT_TRUE(f.isMovingDone());
  }
  TurnFlow f = flowAt(P::Opening);
  f.settle();
  EXPECT_EQ(f.on(I::Press), kTaken) << "the settled open must close at the next press";
}

// Whatever arrives in whatever order, each drawn round is revealed once at
// most, each reveal is of a fresh draw, and every reveal comes with the
// bowl starting to open.
TEST(TurnFlow, DrawsAndRevealsAlternateUnderAnyInputs) {
  std::mt19937 pick(20270101);
  TurnFlow f;
  ASSERT_TRUE(f.start().draw);
  bool drawnUnrevealed = true;
  int reveals = 0, ignoredPresses = 0;
  for (int i = 0; i < 20'000; ++i) {
    const I input = I(std::uniform_int_distribution<int>(0, 3)(pick));
    const P before = f.phase();
    const TurnStep s = f.on(input);
    ASSERT_FALSE(s.draw && s.reveal);
    if (!s.taken) {
      ASSERT_EQ(f.phase(), before) << "an ignored input changed the phase";
      ASSERT_EQ(s, kIgnored);
      if (input == I::Press) ++ignoredPresses;
    }
    if (s.reveal) {
      ASSERT_TRUE(drawnUnrevealed) << "revealed a round twice, at input " << i;
      ASSERT_EQ(f.phase(), P::Opening);
      drawnUnrevealed = false;
      ++reveals;
    }
    if (s.draw) {
      ASSERT_FALSE(drawnUnrevealed) << "drew over an unopened round, at input " << i;
      ASSERT_EQ(f.phase(), P::Closed);
      drawnUnrevealed = true;
    }
  }
  EXPECT_GT(reveals, 500);
  EXPECT_GT(ignoredPresses, 500);
}

}  // namespace
}  // namespace baucua::test
