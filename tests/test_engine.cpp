// The engine layer: objects by handle, scene loads, tweens, timed calls and
// the audio model, on the fixed step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <type_traits>
#include <utility>

#include "support.h"

namespace baucua::test {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

// The random source and the log come before the world, which is built on them, so they exist first
// and are destroyed after it.
struct Bare {
  ScriptedRandom random;
  RecordingLog log;
  World world{random, log};
  std::vector<std::string> errors;
  Bare() {
    world.setErrorSink([this](std::string_view e) { errors.emplace_back(e); });
  }
};

class Counter final : public engine::Behaviour {
 public:
  // Has to be set before awake runs, as the calls go through it unchecked. Setting it straight
  // after add is early enough in a scene's builder, because the awakes wait until the builder has
  // returned.
  std::vector<std::string>* calls = nullptr;
  const char* className() const override { return "Counter"; }
  void awake() override { calls->push_back(world().at(object()).name + ".awake"); }
  void start() override { calls->push_back(world().at(object()).name + ".start"); }
  // Noting the frame number lets a test state exactly in which step a timed call came.
  void invoke(std::string_view op) override { calls->push_back(std::string(op) + "@" + std::to_string(world().frame())); }
};

TEST(Engine, HandlesToDestroyedObjectsResolveToNothingAndSlotsAreReused) {
  Bare b;
  ObjectId a = b.world.create("a");
  b.world.destroy(a);
  ASSERT_NE(b.world.get(a), nullptr) << "destruction waits for the end of the frame";
  EXPECT_TRUE(b.world.isAlive(a));
  b.world.step(0.1);
  EXPECT_EQ(b.world.get(a), nullptr);
  EXPECT_FALSE(b.world.isAlive(a));
  ObjectId c = b.world.create("c");
  // The new object takes over the freed slot, so the index alone cannot tell the two handles
  // apart. The old one must still count as dead.
  EXPECT_EQ(c.index, a.index);
  EXPECT_TRUE(b.world.isAlive(c));
  EXPECT_FALSE(b.world.isAlive(a)) << "an old handle must not reach the slot's new object";
  EXPECT_EQ(b.world.get(a), nullptr);
  // A dead handle gives null from get but an exception from at, so at suits places where the
  // object has to exist.
  EXPECT_THROW(b.world.at(a), std::logic_error);
}

TEST(Engine, SceneLoadReplacesAllButSurvivorsAndWakesBeforeStarting) {
  Bare b;
  std::vector<std::string> calls;
  auto scene = [&](World& w) {
    for (const char* n : {"x", "y"}) w.add<Counter>(w.create(n)).calls = &calls;
  };
  b.world.addScene("one", scene);
  b.world.addScene("two", [](World& w) { w.create("z"); });
  b.world.loadScene("one");
  // Both awakes come before the first start, so a start can rely on every object of the scene
  // being awake.
  EXPECT_EQ(calls, (std::vector<std::string>{"x.awake", "y.awake", "x.start", "y.start"}));
  // Marks x to outlive the next load; y, made by the same scene, shows what happens without the
  // mark.
  b.world.dontDestroyOnLoad(b.world.findByName("x"));
  b.world.loadScene("two");
  EXPECT_FALSE(b.world.findByName("x").isNull());
  EXPECT_TRUE(b.world.findByName("y").isNull());
  EXPECT_FALSE(b.world.findByName("z").isNull());
  EXPECT_THROW(b.world.loadScene("three"), std::invalid_argument);
}

TEST(Engine, SceneLoadDuringAFrameWaitsForItsEnd) {
  Bare b;
  // The handler asks for a load that will remove the very object it is bound to, which is why the
  // load has to wait until the frame is done.
  b.world.addScene("one", [](World& w) { w.bind(w.create("b"), "go", [&w] { w.loadScene("two"); }); });
  b.world.addScene("two", [](World& w) { w.create("z"); });
  b.world.loadScene("one");
  // The press is merely queued here and its handler runs in the step. The result tells whether a
  // name is bound: true for "go", false for "nope".
  ASSERT_TRUE(b.world.queuePress("go"));
  EXPECT_FALSE(b.world.queuePress("nope"));
  b.world.step(0.1);
  EXPECT_EQ(b.world.sceneName(), "two");
  EXPECT_TRUE(b.world.findByName("b").isNull());
}

TEST(Engine, SequencesCarryLeftoverTimeAndCallBackFromTheStep) {
  Bare b;
  ObjectId o = b.world.create("o");
  bool done = false;
  b.world.tweens().sequence(o, {{{1, 0, 0}, 0.25f}, {{1, 1, 0}, 0.25f}}, [&] { done = true; });
  EXPECT_FALSE(done);
  b.world.step(0.3);  // 0.25 into the first move plus 0.05 into the second
  EXPECT_NEAR(b.world.at(o).position.x, 1, 1e-6);
  // 0.05 s of a 0.25 s move is a fifth of the way, so y is 0.2.
  EXPECT_NEAR(b.world.at(o).position.y, 0.2, 1e-6);
  // The second move has now had 0.05 + 0.19 = 0.24 s of its 0.25 s. The last 0.01 s completes it
  // and brings the callback.
  b.world.step(0.19);
  EXPECT_FALSE(done);
  b.world.step(0.01);
  EXPECT_TRUE(done);
  // Compared exactly: a finished move lands on its target, with no rounding left over from the
  // steps.
  EXPECT_EQ(b.world.at(o).position, (Vec3{1, 1, 0}));
  EXPECT_THROW(b.world.tweens().sequence(o, {}), std::invalid_argument);
}

TEST(Engine, ATweenStartedByACompletionTakesTheRestOfThatFrame) {
  Bare b;
  ObjectId o = b.world.create("o");
  engine::Tweens& t = b.world.tweens();
  std::vector<std::string> calls;
  t.moveTo(o, {1, 0, 0}, 0.25f, [&] {
    calls.push_back("first done");
    // It gets the 0.05 s left of this frame, a tenth of its 0.5 s, so y reaches 0.1 before the
    // step ends.
    t.moveTo(o, {1, 1, 0}, 0.5f);
    t.moveTo(b.world.create("p"), {0, 1, 0}, 0.02f, [&] { calls.push_back("short done"); });
    // Noted after both moves are made. It must come before "short done", which shows that moveTo
    // does not run a new tween from inside the callback.
    calls.push_back("first returns");
  });
  b.world.step(0.1);
  b.world.step(0.1);
  b.world.step(0.1);  // the first move ends 0.05 s into this frame
  EXPECT_NEAR(b.world.at(o).position.y, 0.1, 1e-6) << "the next move did not start where the first ended";
  EXPECT_EQ(calls, (std::vector<std::string>{"first done", "first returns", "short done"}))
      << "a move shorter than the time left ends in the same frame, after the callback that made it";
  EXPECT_EQ(b.world.at(b.world.findByName("p")).position, (Vec3{0, 1, 0}));
}

TEST(Engine, ACompletionThatRestartsAZeroSecondTweenDoesNotHangTheFrame) {
  Bare b;
  ObjectId o = b.world.create("o");
  int completions = 0;
  // The function refers to itself by reference, so it has to stay in scope for as long as the
  // tweens may call it.
  std::function<void()> again = [&] {
    ++completions;
    // A tween of 0 s uses up no time, so each completion leaves as much of the frame as before.
    // Unless the restarts within a frame are bounded, the step would not return.
    b.world.tweens().moveTo(o, {0, 0, 0}, 0, again);
  };
  b.world.tweens().moveTo(o, {0, 0, 0}, 0.05f, again);
  b.world.step(0.1);
  const int firstFrame = completions;
  // More than one shows that restarts do happen within the frame; the exact number is left open.
  EXPECT_GT(firstFrame, 1);
  b.world.step(0.1);
  EXPECT_GT(completions, firstFrame) << "the loop stopped";
  // Each completion replaces the tween that ended, so they do not pile up.
  EXPECT_EQ(b.world.tweens().running(), 1u);
}

TEST(Engine, ATweenWhoseObjectIsGoneEndsWithoutCallingBack) {
  Bare b;
  ObjectId o = b.world.create("o");
  bool done = false;
  engine::TweenId t = b.world.tweens().moveTo(o, {5, 0, 0}, 0.5f, [&] { done = true; });
  b.world.step(0.1);
  b.world.destroy(o);
  b.world.step(0.1);  // the object goes at the end of this frame
  // The tween had 0.4 s or less to go, so this step would have completed it if it were still
  // running.
  b.world.step(1.0);
  EXPECT_FALSE(done);
  EXPECT_FALSE(b.world.tweens().isRunning(t));
}

TEST(Engine, RepeatingCallsFireOnBothSidesOfTheirDueTimes) {
  Bare b;
  std::vector<std::string> calls;
  b.world.addScene("s", [&](World& w) { w.add<Counter>(w.create("c")).calls = &calls; });
  b.world.loadScene("s");
  // Drops the awake and start calls, so that what remains comes from the timers.
  calls.clear();
  auto& c = *b.world.behaviour<Counter>(b.world.findByName("c"));
  // First due after 0.2 s, then every 0.5 s: at 0.2 and 0.7 s, which are frames 2 and 7. Rounding
  // in the summed time must not push either into a neighbouring frame.
  b.world.invokeRepeating(c, "Tick", 0.2, 0.5);
  for (int i = 0; i < 8; ++i) b.world.step(0.1);  // t = 0.1 .. 0.8
  EXPECT_EQ(calls, (std::vector<std::string>{"Tick@2", "Tick@7"}));
  b.world.invokeRepeating(c, "Tock", 0, 1);
  // A repeating call counts once however often it will fire. Tock has a delay of 0 and is still
  // pending, so it does not fire from inside invokeRepeating.
  EXPECT_EQ(b.world.pendingInvokes(c.object()), 2u);
  b.world.cancelInvokes(c.object());
  // This step passes Tick's next due time of 1.2 s and Tock's first, so an unchanged count shows
  // that both were cancelled.
  b.world.step(1);
  EXPECT_EQ(calls.size(), 2u);
}

// Two behaviour types that do nothing, to look each other up by.
struct Plain : engine::Behaviour {
  const char* className() const override { return "Plain"; }
};
struct Other final : engine::Behaviour {
  const char* className() const override { return "Other"; }
};

TEST(Engine, ABehaviourIsFoundByTypeAndIsConstThroughAConstWorld) {
  // Checked when compiling; declval stands in for a world, so none is built.
  static_assert(std::is_same_v<decltype(std::declval<World&>().behaviour<Plain>(ObjectId{})), Plain*>);
  static_assert(std::is_same_v<decltype(std::declval<const World&>().behaviour<Plain>(ObjectId{})), const Plain*>,
                "a const World hands out no behaviour it could change");
  Bare b;
  const World& view = b.world;
  const ObjectId o = b.world.create("o");
  // Added before the Plain ones, so the search has to pass over a behaviour of another type. With
  // two Plain on the object, the one added first is found.
  b.world.add<Other>(o);
  Plain& first = b.world.add<Plain>(o);
  b.world.add<Plain>(o);
  EXPECT_EQ(b.world.behaviour<Plain>(o), &first);
  EXPECT_EQ(view.behaviour<Plain>(o), &first);
  EXPECT_EQ(view.behaviour<Plain>(b.world.create("bare")), nullptr);
  // A null handle gives null, like an object without such a behaviour and one that has been
  // destroyed.
  EXPECT_EQ(view.behaviour<Plain>(ObjectId{}), nullptr);
  b.world.destroy(o);
  b.world.step(0.1);
  EXPECT_EQ(view.behaviour<Plain>(o), nullptr);
  EXPECT_EQ(b.world.behaviour<Plain>(o), nullptr);
}

TEST(Engine, AudioAdvancesUnlessPausedAndOneShotsAreReleasedWhenDone) {
  Bare b;
  ObjectId o = b.world.create("o");
  engine::Audio& a = b.world.audio();
  const engine::Clip clip = a.clip("blip", 0.5);
  const engine::AudioId music = a.attach(o), shot = a.attach(o);
  a.setClip(music, clip);
  a.setLoop(music, true);
  a.play(music);
  a.setClip(shot, clip);
  // The music keeps the default, so the pause holds it at 0 while the effect runs on to 0.2 s.
  a.setIgnorePause(shot, true);
  a.play(shot);
  b.world.setSoundPaused(true);
  b.world.step(0.2);
  EXPECT_DOUBLE_EQ(a.get(music)->position, 0.0);
  EXPECT_DOUBLE_EQ(a.get(shot)->position, 0.2);
  b.world.setSoundPaused(false);
  // The effect reaches 0.6 s, past its 0.5 s length, and is released. The music looped, so it is
  // kept although it uses the same clip.
  b.world.step(0.4);
  EXPECT_NEAR(a.get(music)->position, 0.4, 1e-9);
  EXPECT_FALSE(a.isAlive(shot)) << "finished one-shot still held";
  EXPECT_EQ(a.get(shot), nullptr);
  EXPECT_TRUE(a.isAlive(music));
  b.world.step(0.2);
  // 0.4 + 0.2 = 0.6 s in a clip of 0.5 s carries on from 0.1 s, so the overrun is not lost.
  EXPECT_NEAR(a.get(music)->position, 0.1, 1e-9) << "the loop wraps";
  // A player that has been given no clip refuses to play.
  EXPECT_THROW(a.play(a.attach(o)), std::logic_error);
}

// What a backend was told, per player: started, stopped, paused.
class RecordingBackend final : public engine::AudioBackend {
 public:
  struct Channel {
    bool playing = false;
    bool paused = false;
  };
  std::map<uint64_t, Channel> channels;  // by handle

  // A start clears the paused mark, so a player started during the pause counts as heard here
  // unless the backend is also told to hold it.
  void play(engine::AudioId p, engine::Clip, bool) override { channels[key(p)] = {true, false}; }
  void stop(engine::AudioId p) override { channels[key(p)].playing = false; }
  void setPaused(engine::AudioId p, bool paused) override { channels[key(p)].paused = paused; }
  bool audible(engine::AudioId p) {
    // Looking up a player not seen before adds it as not playing, so it counts as silent.
    const Channel& c = channels[key(p)];
    return c.playing && !c.paused;
  }

 private:
  // Puts the generation in the high 32 bits and the index in the low ones, so players that use the
  // same slot in turn keep separate entries.
  static uint64_t key(engine::AudioId p) { return (uint64_t(p.generation) << 32) | p.index; }
};

TEST(Engine, TheSoundPauseHoldsEveryPlayerButThoseMarkedToIgnoreIt) {
  struct Case {
    const char* name;
    bool ignorePause;
    bool startedInPause;  // else started before the pause came on
    bool ignoreSetInPause = false;
  };
  const std::vector<Case> cases{
      {"music", false, false},
      {"effect", true, false},
      {"music started in the pause", false, true},
      {"effect started in the pause", true, true},
      {"music told to ignore the pause during it", false, false, true},
  };
  Bare b;
  RecordingBackend backend;
  engine::Audio& a = b.world.audio();
  a.setBackend(&backend);
  const engine::Clip clip = a.clip("loop", 1.0);
  const ObjectId o = b.world.create("o");
  std::vector<engine::AudioId> players;
  // Everything set before the pause is done here. The loops below add the starts and changes that
  // must happen while it is on.
  for (const Case& c : cases) {
    players.push_back(a.attach(o));
    a.setClip(players.back(), clip);
    a.setLoop(players.back(), true);
    a.setIgnorePause(players.back(), c.ignorePause);
    if (!c.startedInPause) a.play(players.back());
  }
  b.world.setSoundPaused(true);
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].startedInPause) a.play(players[i]);
    if (cases[i].ignoreSetInPause) a.setIgnorePause(players[i], true);
  }
  b.world.step(0.1);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const bool heard = cases[i].ignorePause || cases[i].ignoreSetInPause;
    // Two views must agree: what the backend was told, and whether the audio model itself moves
    // the position on.
    EXPECT_EQ(backend.audible(players[i]), heard);
    EXPECT_EQ(a.isAdvancing(*a.get(players[i])), heard);
  }
  // Lifting the pause must bring back all five, including the music that was first started while
  // it was on.
  b.world.setSoundPaused(false);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_TRUE(backend.audible(players[i])) << "not resumed";
    EXPECT_TRUE(a.isAdvancing(*a.get(players[i])));
  }
  // The backend was declared after b and is destroyed before it, so it is detached while it still
  // exists.
  a.setBackend(nullptr);
}

TEST(Engine, AFailingHandlerIsReportedAndTheFrameGoesOn) {
  Bare b;
  b.world.addScene("s", [](World& w) {
    w.bind(w.create("bad"), "bad", [] { throw std::runtime_error("boom"); });
    // Renaming the object leaves a trace that this handler ran, although the one queued before it
    // threw in the same frame.
    w.bind(w.create("good"), "good", [&w] { w.at(w.findByName("good")).name = "pressed"; });
  });
  b.world.loadScene("s");
  b.world.queuePress("bad");
  b.world.queuePress("good");
  b.world.step(0.1);
  // The exception stays inside step and reaches the sink as one message that includes its text.
  ASSERT_EQ(b.errors.size(), 1u);
  EXPECT_NE(b.errors[0].find("boom"), std::string::npos);
  EXPECT_FALSE(b.world.findByName("pressed").isNull());
}

}  // namespace
}  // namespace baucua::test
