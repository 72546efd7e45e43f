// The turn controller: outcome, reveal, the toggle's timing and lock,
// slide targets, panels, sounds and the sound button.
#include <gtest/gtest.h>

#include "support.h"

namespace baucua::test {
namespace {

using engine::Vec3;

// Tests add the frame constants to place a check exactly on the last locked frame and the one
// after it. A close is the slide followed by the jiggle, 30 + 6 = 36 frames, or 0.6 s.
constexpr int kSlideFrames = 30;   // 0.5 s at 1/60 s
constexpr int kJiggleFrames = 6;   // 0.1 s

// The tolerance absorbs float rounding built up over many small frame steps. Each axis is checked
// by itself, so a failure tells which one is off.
void expectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

// The parameter is a scene name from tableScenes(), so a TEST_P below runs once for each table
// scene and must hold without values that belong to a single scene, such as bowlAside, which it
// reads from the controller.
class BothScenes : public ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(Scenes, BothScenes, ::testing::ValuesIn(tableScenes()));

TEST_P(BothScenes, SceneStartDrawsAFirstOutcomeUnderTheClosedBowl) {
  GameWorld g({2, 5, 0});
  g.load(GetParam());
  TurnCtrl& c = g.ctrl();
  EXPECT_EQ(c.diceResuls, (std::array<int, 3>{2, 5, 0}));
  EXPECT_EQ(c.saveResults, (std::array<int, 3>{2, 5, 0}));
  // A draw logs the bare face numbers, one line per die, while a reveal logs lines like "kq 0 =
  // 5". Later tests tell the two events apart by this.
  EXPECT_EQ(g.log.lines, (std::vector<std::string>{"2", "5", "0"}));
  EXPECT_EQ(g.pictureOf("die0"), "die_tom");
  EXPECT_EQ(g.pictureOf("die1"), "die_nai");
  EXPECT_EQ(g.pictureOf("die2"), "die_bau");
  EXPECT_FALSE(c.isOpen());
  EXPECT_TRUE(c.isMovingDone());
  expectNear(g.obj("bowl").position, g.obj("disk").position);  // covered
  EXPECT_EQ(g.pictureOf("result0"), "result_empty");
  // A face can be looked up by its name or by its number written as text: "Ca" and "3" must give
  // the same value.
  EXPECT_EQ(c.mapDiceIndex.size(), 12u);
  EXPECT_EQ(c.mapDiceIndex.at("Ca"), c.mapDiceIndex.at("3"));
}

TEST_P(BothScenes, OpenRevealsAndReleasesTheLockAtHalfASecondNotAFrameEarlier) {
  GameWorld g({5, 0, 5});
  g.load(GetParam());
  TurnCtrl& c = g.ctrl();
  const Vec3 plate = g.obj("disk").position;
  // Taking the log empties it, so the lines of the first draw don't mix with those of the press
  // checked next.
  g.log.take();

  g.press("play");
  EXPECT_EQ(g.log.take(), (std::vector<std::string>{"kq 0 = 5", "kq 1 = 0", "kq 2 = 5"}));
  EXPECT_TRUE(c.isOpen());
  EXPECT_FALSE(c.isMovingDone());
  EXPECT_EQ(g.pictureOf("openBtn"), "btn_shake");
  // The row and dice change at the press, before the bowl moves.
  EXPECT_EQ(g.pictureOf("result0"), "result_nai");
  EXPECT_EQ(g.pictureOf("result1"), "result_bau");
  EXPECT_EQ(g.pictureOf("die0"), "die_nai");
  expectNear(g.obj("bowl").position, plate);

  g.frames(kSlideFrames / 2);
  // The slide heads in a straight line for 7 right and 7 up of the plate at z 1, so after 15 of 30
  // frames the bowl is half way there. That is not where it ends: the last frame puts it at
  // bowlAside from the plate.
  expectNear(g.obj("bowl").position, plate + (Vec3{plate.x + 7, plate.y + 7, 1} - plate) * 0.5f);
  g.frames(kSlideFrames / 2 - 1);
  EXPECT_FALSE(c.isMovingDone()) << "released a frame early";
  g.frames(1);
  EXPECT_TRUE(c.isMovingDone());
  expectNear(g.obj("bowl").position, {plate.x + c.bowlAside.x, plate.y + c.bowlAside.y, 1});
}

TEST_P(BothScenes, CloseHoldsTheLockForSixTenthsThenDrawsTheNextOutcome) {
  // The first three faces are the outcome drawn at scene start, the next three the one drawn when
  // the close ends.
  GameWorld g({1, 1, 1, 4, 3, 2});
  g.load(GetParam());
  TurnCtrl& c = g.ctrl();
  const Vec3 plate = g.obj("disk").position;
  const Vec3 tray = g.obj("disks").position;
  g.press("play");
  g.frames(kSlideFrames);
  g.log.take();

  g.press("play");
  EXPECT_FALSE(c.isOpen());
  EXPECT_EQ(g.pictureOf("openBtn"), "btn_open");
  g.frames(kSlideFrames);
  expectNear(g.obj("bowl").position, plate);
  g.frames(3);  // half way through the jiggle: at its far point
  expectNear(g.obj("disks").position, {tray.x + 0.1f, tray.y - 0.1f, tray.z});
  // The slide took 30 frames and the jiggle 3 so far; 2 more make 35, the last frame on which the
  // lock must still be held.
  g.frames(kJiggleFrames - 3 - 1);
  EXPECT_FALSE(c.isMovingDone()) << "released a frame early";
  EXPECT_TRUE(g.log.lines.empty()) << "outcome drawn before the jiggle ended";
  EXPECT_EQ(c.diceResuls, (std::array<int, 3>{1, 1, 1}));
  g.frames(1);
  EXPECT_TRUE(c.isMovingDone());
  EXPECT_EQ(g.log.take(), (std::vector<std::string>{"4", "3", "2"}));
  EXPECT_EQ(c.diceResuls, (std::array<int, 3>{4, 3, 2}));
  EXPECT_EQ(c.saveResults, c.diceResuls);
  expectNear(g.obj("disks").position, tray);
  // The row keeps the last revealed outcome until the next open.
  EXPECT_EQ(g.pictureOf("result0"), "result_cua");
  g.press("play");
  EXPECT_EQ(g.pictureOf("result0"), "result_ga");
  EXPECT_EQ(g.pictureOf("result2"), "result_tom");
}

// Coarse frames end each move on a whole frame, but a move that follows
// another starts where that one ended, so a timeline is never a whole frame
// per move longer than it is meant to be.
TEST_P(BothScenes, OpenAndCloseTakeTheirTimeToWithinAFrameAtEveryFrameStep) {
  // With a step of 0.07 the close may take 9 steps, 0.63 s, which is under the limit of 0.67.
  // Rounding the slide up to 8 steps and the jiggle up to 2 separately would give 0.70 and fail.
  for (const double dt : {1.0 / 60, 1.0 / 30, 0.04, 0.07, 0.1, 0.25}) {
    SCOPED_TRACE("frame step " + std::to_string(dt));
    GameWorld g;
    g.load(GetParam());
    TurnCtrl& c = g.ctrl();
    // Presses play and steps until the lock comes back; the seconds it took.
    auto lockHeldFor = [&] {
      // The press is queued and handled inside a step of the tested length. Time counts from the
      // end of that step, as the animation starts there.
      g.world.queuePress("play");
      g.world.step(dt);
      const double pressedAt = g.world.time();
      g.log.take();
      // The cap keeps a lock that never comes back from hanging the test. Even at 1/60 s, 100
      // steps are far more than the 36 a close needs, so the upper bounds below then fail.
      for (int i = 0; i < 100 && !c.isMovingDone(); ++i) {
        g.world.step(dt);
        // The lock is tested again after the step because the new outcome is logged in the same
        // step that frees it.
        if (!c.isMovingDone()) {
          EXPECT_TRUE(g.log.lines.empty()) << "outcome drawn while the lock is held";
        }
      }
      return g.world.time() - pressedAt;
    };
    const double open = lockHeldFor();
    // The small slack absorbs rounding in the summed frame times, here and in the upper bounds.
    EXPECT_GE(open, 0.5 - 1e-9);
    EXPECT_LT(open, 0.5 + dt - 1e-9) << "the open took " << open << " s";
    EXPECT_TRUE(g.log.lines.empty());

    const double close = lockHeldFor();
    EXPECT_GE(close, 0.6 - 1e-9);
    EXPECT_LT(close, 0.6 + dt - 1e-9) << "the close took " << close << " s";
    EXPECT_EQ(g.log.lines.size(), 3u) << "no new outcome at the end of the close";
  }
}

TEST_P(BothScenes, PressesDuringAnAnimationAreIgnoredAndNothingIsQueued) {
  GameWorld g;
  g.load(GetParam());
  TurnCtrl& c = g.ctrl();
  // Counts the audio players, so that a sound started by an ignored press shows up as one more.
  auto players = [&] {
    size_t n = 0;
    g.world.audio().forEach([&](engine::AudioId, const engine::Audio::Player&) { ++n; });
    return n;
  };
  const Vec3 plate = g.obj("disk").position;

  g.press("play");
  const size_t afterOpen = players();
  // A press runs a frame of its own: 17 frames and the press make 18, or 0.3 s, which is why 18 is
  // taken off the slide below.
  g.frames(17);
  g.press("play");  // 0.3 s into the open
  EXPECT_EQ(players(), afterOpen) << "an ignored press made a sound";
  EXPECT_EQ(g.pictureOf("openBtn"), "btn_shake");
  EXPECT_TRUE(c.isOpen());
  EXPECT_FALSE(c.playNow());
  g.frames(kSlideFrames - 18);
  EXPECT_TRUE(c.isMovingDone());
  expectNear(g.obj("bowl").position, {plate.x + c.bowlAside.x, plate.y + c.bowlAside.y, 1});

  g.press("play");  // close
  // 32 frames and the press make 33, or 0.55 s. The 2 + 1 frames that follow reach the 36 at which
  // the close must end, so the ignored press neither shortened nor lengthened it.
  g.frames(32);
  g.press("play");  // 0.55 s into the close
  EXPECT_FALSE(c.isOpen());
  EXPECT_EQ(g.pictureOf("openBtn"), "btn_open");
  g.frames(2);
  EXPECT_FALSE(c.isMovingDone());
  g.frames(1);
  EXPECT_TRUE(c.isMovingDone());
  // Sixty frames outlast both animations, so a press that had been stored would have moved the
  // bowl by now.
  g.frames(60);
  EXPECT_FALSE(c.isOpen()) << "an ignored press was queued";
  expectNear(g.obj("bowl").position, plate);
}

TEST(Turn, SlideTargetsComeFromThePlateWithZOfOneExceptTheClose) {
  GameWorld g;
  g.load("GamePlay");
  // The plate is moved after loading, and to z 5, so the bowl no longer lies on it. This separates
  // three things that otherwise coincide: the slide starts at the bowl's own position, an open
  // ends at z 1, and a close ends at the plate's z.
  g.obj("disk").position = {0, 0, 5};
  g.press("play");
  g.frames(kSlideFrames - 1);
  // One frame before the end the bowl is near x 6.77, still on its way to 7. The next frame sets
  // it down at x -9.5, on the other side of the plate.
  expectNear(g.obj("bowl").position, Vec3{0, 1.7f, 0} + (Vec3{7, 7, 1} - Vec3{0, 1.7f, 0}) * (29.f / 30.f));
  g.frames(1);
  expectNear(g.obj("bowl").position, {-9.5f, 7, 1});  // GamePlay's resting place, from the plate's centre
  g.press("play");
  g.frames(kSlideFrames);
  expectNear(g.obj("bowl").position, {0, 0, 5});
}

TEST(Turn, OnlyGame2019TogglesItsPanels) {
  GameWorld g;
  g.load("20192020");
  EXPECT_FALSE(g.shown("betCanvas"));
  EXPECT_TRUE(g.shown("rsCanvas"));
  g.press("play");
  EXPECT_TRUE(g.shown("betCanvas"));
  EXPECT_FALSE(g.shown("rsCanvas"));
  EXPECT_FALSE(g.shown("result0")) << "the result cells belong to the result panel";
  g.frames(kSlideFrames);
  g.press("play");
  EXPECT_FALSE(g.shown("betCanvas"));
  EXPECT_TRUE(g.shown("rsCanvas"));

  // The other scene has no such panels at all, and its controller must work without them.
  GameWorld p;
  p.load("GamePlay");
  EXPECT_TRUE(p.world.findByName("betCanvas").isNull());
  EXPECT_TRUE(p.world.findByName("rsCanvas").isNull());
}

TEST(Turn, ToggleSoundsPlayThroughThePauseAndDoNotCutEachOtherOff) {
  GameWorld g;
  g.load("GamePlay");
  TurnCtrl& c = g.ctrl();
  g.press("sound");
  ASSERT_TRUE(g.world.soundPaused());
  g.press("play");
  const engine::AudioId openPlayer = c.audioSource;
  const auto* open = g.world.audio().get(openPlayer);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(g.world.audio().clipName(open->clip), "open");
  EXPECT_TRUE(open->ignorePause);
  g.frames(kSlideFrames);
  EXPECT_TRUE(g.world.audio().isAdvancing(*open)) << "the pause held the open sound";
  g.press("play");
  // A toggle plays through a player of its own, and audioSource names the latest one. Reusing the
  // open's player would cut its sound short.
  EXPECT_NE(c.audioSource, openPlayer);
  EXPECT_EQ(g.world.audio().clipName(g.world.audio().get(c.audioSource)->clip), "close");
  ASSERT_NE(g.world.audio().get(openPlayer), nullptr) << "the close cut the open sound off";
  EXPECT_TRUE(g.world.audio().isAdvancing(*g.world.audio().get(openPlayer)));
  // The background music obeys the pause.
  g.world.audio().forEach([&](engine::AudioId, const engine::Audio::Player& p) {
    if (g.world.audio().clipName(p.clip) == "music") {
      EXPECT_FALSE(g.world.audio().isAdvancing(p));
    }
  });
}

TEST(Turn, SoundButtonSwitchesThePauseBothWays) {
  GameWorld g;
  // Loading the scene doesn't bring the picture in line with the pause; a press does. The first
  // press therefore ends the pause with the picture unchanged, and the second sets both to off.
  g.world.setSoundPaused(true);  // switched off elsewhere before this scene
  g.load("GamePlay");
  EXPECT_EQ(g.pictureOf("volBtn"), "btn_vol_on") << "the scene's own picture until pressed";
  g.press("sound");
  EXPECT_FALSE(g.world.soundPaused());
  EXPECT_EQ(g.pictureOf("volBtn"), "btn_vol_on");
  g.press("sound");
  EXPECT_TRUE(g.world.soundPaused());
  EXPECT_EQ(g.pictureOf("volBtn"), "btn_vol_off");
}

TEST(Turn, UpdateDicesSetsOneDieAndRejectsFacesWithoutASlot) {
  GameWorld g({0, 0, 0});
  g.load("GamePlay");
  TurnCtrl& c = g.ctrl();
  c.updateDices(1, 3);
  EXPECT_EQ(c.diceResuls, (std::array<int, 3>{0, 3, 0}));
  EXPECT_EQ(c.saveResults, (std::array<int, 3>{0, 0, 0})) << "the caller writes saveResults";
  EXPECT_EQ(g.pictureOf("die1"), "die_ca");
  // These are the values just outside the faces 0 to 5. The face must be rejected before anything
  // is written, so the die keeps both its number and its picture.
  for (int bad : {-1, 6}) {
    EXPECT_THROW(c.updateDices(2, bad), std::out_of_range);
    EXPECT_EQ(c.diceResuls[2], 0);
    EXPECT_EQ(g.pictureOf("die2"), "die_bau");
  }
}

TEST(Turn, AToggleThatFailsPartWayGivesTheLockBack) {
  GameWorld g;
  g.load("GamePlay");
  TurnCtrl& c = g.ctrl();
  // Writing the array directly gets past the check in updateDices, so the bad face is met only
  // once the toggle is under way.
  c.diceResuls[0] = 9;  // a face with no slot: the reveal fails
  g.press("play");
  ASSERT_EQ(g.errors.size(), 1u);
  EXPECT_TRUE(c.isMovingDone());
  c.diceResuls[0] = 1;
  EXPECT_TRUE(c.playNow()) << "the play button stayed dead";
}

TEST(Turn, BackGoesToTheMenuAndAReturnBringsANewControllerAndOutcome) {
  GameWorld g({3, 3, 3});
  // Queued behind the first table's seed, this one is used when the second controller draws.
  g.random.tops.push_back(topSeedFor({4, 4, 4}));  // the next table's
  g.load("20192020");
  EXPECT_EQ(Game2019Ctrl::instance.get(), &g.ctrl());
  g.press("back");
  EXPECT_EQ(g.world.sceneName(), "MenuScene");
  EXPECT_EQ(Game2019Ctrl::instance.get(), nullptr) << "instance must not refer to a destroyed controller";
  g.press("play");
  EXPECT_EQ(g.world.sceneName(), "20192020");
  // The controller is fetched anew through g.ctrl() because a reference kept from before the scene
  // change would point to a destroyed object.
  EXPECT_EQ(g.ctrl().diceResuls, (std::array<int, 3>{4, 4, 4}));
  EXPECT_FALSE(g.ctrl().isOpen());
  EXPECT_EQ(Game2019Ctrl::instance.get(), &g.ctrl());
}

}  // namespace
}  // namespace baucua::test

#include "app/scenes/result_panel.h"

namespace baucua::test {
namespace {

// A cell of -1 holds no animal and is not counted, so a row that has shown nothing yet gives an
// empty text.
TEST(ResultPanel, CountsEachAnimalOfTheRowInOrderOfFirstAppearance) {
  const std::vector<std::pair<std::array<int, 3>, std::string>> cases{
      {{1, 3, 1}, "2 Cua  ·  1 Cá"},
      {{5, 5, 5}, "3 Nai"},
      {{0, 2, 4}, "1 Bầu  ·  1 Tôm  ·  1 Gà"},
      {{-1, -1, -1}, ""},
  };
  for (const auto& [animals, text] : cases) EXPECT_EQ(app::ResultPanelCtrl::countsText(animals), text);
}

TEST(ResultPanel, FollowsTheRowAtEachOpenAndNotAtTheShake) {
  // The second outcome, three times face 0, differs from the first, so a panel that followed the
  // draw instead of the reveal would show "3 Bầu".
  GameWorld g({1, 3, 1, 0, 0, 0});
  g.load("20192020");
  g.frames(1);
  EXPECT_EQ(g.obj("rsTitle").label.text, "Mở bát để xem kết quả");
  g.press("play");
  g.frames(30);
  g.press("play");
  // The close needs 36 frames; 40 make sure the next outcome has been drawn before the title is
  // read.
  g.frames(40);  // closed again, with the next outcome drawn
  EXPECT_EQ(g.obj("rsTitle").label.text, "2 Cua  ·  1 Cá");
  EXPECT_EQ(g.obj("rsName1").label.text, "Cá");
  EXPECT_TRUE(g.shown("rsTitle"));
}

}  // namespace
}  // namespace baucua::test
