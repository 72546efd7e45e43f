// The decorations: the wanderer's walk, facing and re-aiming, the turning
// ornament, the Box2D contact hook, and the scenes' decorations over long
// runs with real contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/scenes/scenes.h"
#include "app/scenes/scene_registry.h"
#include "engine/box2d/box2d_contacts.h"
#include "menu/movement_ctrl.h"
#include "menu/rotate_ctrl.h"
#include "support.h"

namespace baucua::test {
namespace {

using engine::BodyDef;
using engine::ObjectId;
using engine::Vec3;
using engine::World;

// Records the range of every real draw and answers through `pick`
// (default: the low bound).
class RangeRecorder final : public engine::RandomSource {
 public:
  struct Draw {
    float lo, hi;
    friend bool operator==(const Draw&, const Draw&) = default;
  };
  std::vector<Draw> draws;
  // Called after the draw is noted, so replacing it changes the answers without changing what is
  // recorded.
  std::function<float(float lo, float hi)> pick = [](float lo, float) { return lo; };

  // Whole-number draws are answered but not recorded, which keeps them out of the comparisons of
  // draws.
  int range(int lo, int) override { return lo; }
  float rangeReal(float lo, float hi) override {
    draws.push_back({lo, hi});
    return pick(lo, hi);
  }
  // Re-aims whose x was drawn over [xlo, ...].
  int aimsFrom(float xlo) const {
    // An exact float comparison works because the bounds arrive here unchanged. Timed x draws
    // start at -3, contact ones at -2 and y draws at -4, so the low bound alone tells them apart.
    int n = 0;
    for (const Draw& d : draws) n += d.lo == xlo;
    return n;
  }
};

// Answers a fixed list of values in turn, then the low bound.
std::function<float(float, float)> answers(std::vector<float> values) {
  // The list and the position are shared pointers, so copies of the returned function go on from
  // one common position instead of each starting over.
  auto queue = std::make_shared<std::vector<float>>(std::move(values));
  auto next = std::make_shared<size_t>(0);
  return [queue, next](float lo, float) { return *next < queue->size() ? (*queue)[(*next)++] : lo; };
}

constexpr float kTimedX = MovementCtrl::kAimXMin;       // -3
constexpr float kContactX = MovementCtrl::kContactAimXMin;  // -2

// A world with its own random source, log and error list. Without the hook no contact arises by
// itself, and tests call collisionBegin and collisionEnd by hand.
struct Bench {
  RangeRecorder random;
  RecordingLog log;
  std::vector<std::string> errors;
  std::unique_ptr<engine::ContactHook> contacts;  // declared first: outlives the world
  World world{random, log};

  explicit Bench(bool withContacts = false) {
    world.setErrorSink([this](std::string_view e) { errors.emplace_back(e); });
    if (withContacts) {
      contacts = engine::makeBox2dContacts();
      world.setContactHook(contacts.get());
    }
  }
  ObjectId object(const char* name, Vec3 at, Vec3 scale = {1, 1, 1}) {
    ObjectId id = world.create(name);
    world.at(id).position = at;
    world.at(id).scale = scale;
    return id;
  }
  MovementCtrl& walker(ObjectId id) { return world.add<MovementCtrl>(id); }
  void run(double seconds, double dt) {
    // Rounded, not cut: a quotient a hair under a whole number would otherwise lose a frame and
    // shift every due time the tests count on.
    const int n = int(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) world.step(dt);
  }
  engine::Object& at(ObjectId id) { return world.at(id); }
};

// ---- MovementCtrl

TEST(MovementCtrl, OneFrameMovesSpeedTimesFrameTimeClampedToOneSecond) {
  struct Case {
    double dt;
    float moved;
  };
  // At 0.7 units/s a frame of 0.02 s moves 0.014. Frames of 1.5 s and 4 s move 0.7, the same as
  // one of 1 s, so a long stall cannot throw a walker across the view.
  for (const Case c : {Case{0.02, 0.014f}, Case{1.0 / 60, 0.7f / 60}, Case{1.0, 0.7f}, Case{1.5, 0.7f}, Case{4.0, 0.7f}}) {
    SCOPED_TRACE("dt " + std::to_string(c.dt));
    Bench b;
    // The first answer is taken as x and the second as y. The target is 2 units away, so even the
    // longest move of 0.7 stops short of it.
    b.random.pick = answers({3, -2});  // straight to the right of (1, -2)
    const ObjectId id = b.object("w", {1, -2, 0.5f});
    MovementCtrl& m = b.walker(id);
    b.world.step(c.dt);
    EXPECT_EQ(m.dir, (Vec3{1, 0, 0}));
    EXPECT_NEAR(b.at(id).position.x, 1 + c.moved, 1e-6);
    EXPECT_FLOAT_EQ(b.at(id).position.y, -2);
    // Targets have z 0, but the walker keeps its own depth: the direction has no z part.
    EXPECT_EQ(b.at(id).position.z, 0.5f);
  }
}

TEST(MovementCtrl, FacesTheWayItWalksKeepingScaleSizes) {
  struct Case {
    const char* what;
    float sx;
    float tx, ty;  // the target; the walker stands at (1, -2)
    float sxAfter;
    Vec3 dir;
  };
  // A positive x scale faces right. Walking straight up and standing on the target both have a
  // direction x of 0, and both come out unmirrored. The last case also needs a zero direction
  // where a plain division by the distance would give no number.
  const Case cases[] = {
      {"mirrored, walking right", -2, 3, -2, 2, {1, 0, 0}},
      {"mirrored, walking left", -2, -3, -2, -2, {-1, 0, 0}},
      {"unmirrored, walking left", 2, -3, -2, -2, {-1, 0, 0}},
      {"unmirrored, walking right", 2, 3, -2, 2, {1, 0, 0}},
      {"mirrored, walking straight up", -1.5f, 1, 3, 1.5f, {0, 1, 0}},
      {"mirrored, target where it stands", -2, 1, -2, 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.random.pick = answers({c.tx, c.ty});
    const ObjectId id = b.object("w", {1, -2, 0.5f}, {c.sx, 3, 4});
    MovementCtrl& m = b.walker(id);
    b.run(1.0, 1.0 / 60);  // before the next timed re-aim
    EXPECT_EQ(m.dir, c.dir);
    EXPECT_EQ(b.at(id).scale, (Vec3{c.sxAfter, 3, 4}));
    const Vec3 p = b.at(id).position;
    // Sixty float steps add up to 0.7 units, so the tolerance is wider than for a single frame.
    EXPECT_NEAR(p.x, 1 + 0.7f * c.dir.x, 1e-4);
    EXPECT_NEAR(p.y, -2 + 0.7f * c.dir.y, 1e-4);
    EXPECT_EQ(p.z, 0.5f);
  }
}

TEST(MovementCtrl, TimedAndContactTargetsAreDrawnOverTheirRanges) {
  struct Case {
    const char* what;
    bool contact;
    bool high;
    RangeRecorder::Draw x;
    Vec3 target;
  };
  const Case cases[] = {
      {"timed, low bounds", false, false, {-3, 3}, {-3, -4, 0}},
      {"timed, high bounds", false, true, {-3, 3}, {3, 4, 0}},
      {"contact, low bounds: never left of -2", true, false, {-2, 3}, {-2, -4, 0}},
      {"contact, high bounds", true, true, {-2, 3}, {3, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    // Answering with the high bound shows the other corner of the range; the default answers with
    // the low one.
    if (c.high) b.random.pick = [](float, float hi) { return hi; };
    const ObjectId id = b.object("w", {0.5f, 0.5f, 0});
    const ObjectId wall = b.object("wall", {0, 0, 0});
    MovementCtrl& m = b.walker(id);
    b.world.step(0.02);  // the re-aim at scene start
    if (c.contact) {
      // The aim at the start has already been recorded. Clearing it leaves just the contact's two
      // draws for the comparison below.
      b.random.draws.clear();
      b.world.collisionBegin(id, wall);
      EXPECT_TRUE(m.play);
    }
    // Order counts in this comparison: x first, then y, which has the range -4 to 4 for both kinds
    // of aim.
    EXPECT_EQ(b.random.draws, (std::vector<RangeRecorder::Draw>{c.x, {-4, 4}}));
    EXPECT_EQ(m.direction, c.target);
  }
}

TEST(MovementCtrl, NoReAimDuringAContactAndTheFirstTwoSecondsAfterIt) {
  // The timer repeats every 5 s, so contacts of 7 s and 23 s outlast one and four periods. A timer
  // left running through the contact would show up as an extra aim.
  for (const double contactSeconds : {0.1, 7.0, 23.0}) {
    SCOPED_TRACE("contact of " + std::to_string(contactSeconds) + " s");
    Bench b;
    const ObjectId id = b.object("w", {0, 0, 0});
    const ObjectId wall = b.object("wall", {0, 0, 0});
    b.walker(id);
    b.run(1.0, 0.02);
    // One second in, the sole timed aim so far is the one at the start.
    ASSERT_EQ(b.random.aimsFrom(kTimedX), 1);

    b.world.collisionBegin(id, wall);
    // The begin drops the waiting timer and aims at once from the contact range, so during the
    // contact nothing is pending.
    EXPECT_EQ(b.world.pendingInvokes(id), 0u);
    EXPECT_EQ(b.random.aimsFrom(kContactX), 1);
    b.run(contactSeconds, 0.02);
    EXPECT_EQ(b.random.aimsFrom(kTimedX), 1) << "a timed re-aim during the contact";

    b.world.collisionEnd(id, wall);
    EXPECT_EQ(b.world.pendingInvokes(id), 1u);
    // 98 frames of 0.02 s stop just short of the 2 s mark; the next four take it to 2.04 s, past
    // it.
    b.run(1.96, 0.02);
    EXPECT_EQ(b.random.aimsFrom(kTimedX), 1) << "re-aimed before 2 s after the contact";
    b.run(0.08, 0.02);
    EXPECT_EQ(b.random.aimsFrom(kTimedX), 2) << "no re-aim 2 s after the contact";
    // Counted from the end of the contact this reaches 6.84 s, before the next call at 2 + 5 = 7
    // s. The following 0.4 s passes it.
    b.run(4.8, 0.02);
    EXPECT_EQ(b.random.aimsFrom(kTimedX), 2);
    b.run(0.4, 0.02);
    EXPECT_EQ(b.random.aimsFrom(kTimedX), 3) << "then every 5 s";
    EXPECT_EQ(b.random.aimsFrom(kContactX), 1);
  }
}

TEST(MovementCtrl, EachContactEndStartsOneMoreTimerUntilTheNextBegin) {
  for (const int contacts : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(contacts) + " contacts");
    Bench b;
    const ObjectId id = b.object("w", {0, 0, 0});
    b.walker(id);
    b.run(0.5, 0.02);
    std::vector<ObjectId> walls;
    for (int i = 0; i < contacts; ++i) {
      walls.push_back(b.object("wall", {0, 0, 0}));
      b.world.collisionBegin(id, walls.back());
    }
    for (ObjectId wall : walls) {
      b.world.collisionEnd(id, wall);
      // The gaps set the timers half a second apart. With three contacts the ends fall at 0, 0.5
      // and 1 s, and the first calls at 2, 2.5 and 3 s.
      b.run(0.5, 0.02);
    }
    // An end adds a timer without dropping those already waiting, so the count equals the number
    // of ends.
    EXPECT_EQ(b.world.pendingInvokes(id), size_t(contacts));
    // Every timer has made its first call 2 s after its end; over the next
    // 5 s each calls once more.
    b.run(1.8, 0.02);
    // With three contacts it is now 3.3 s after the first end, past the last first call at 3 s.
    // The 5 s window to 8.3 s then holds the second calls at 7, 7.5 and 8 s.
    const int before = b.random.aimsFrom(kTimedX);
    b.run(5.0, 0.02);
    EXPECT_EQ(b.random.aimsFrom(kTimedX) - before, contacts);

    // One begin is enough to clear the timers of the other walls' contacts too.
    b.world.collisionBegin(id, walls.front());
    EXPECT_EQ(b.world.pendingInvokes(id), 0u) << "a begin cancels every timer";
  }
}

// ---- RotateCtrl

TEST(RotateCtrl, TurnsTwoDegreesInHalfASecondAtAnyFrameRate) {
  // The same half second is cut into anything from one frame of 0.5 s to 500 of 1 ms. At 4 degrees
  // a second each must end at 10 + 2 = 12.
  for (const int frames : {1, 3, 30, 72, 500}) {
    SCOPED_TRACE(std::to_string(frames) + " frames");
    Bench b;
    const ObjectId id = b.object("o", {1, 2, 3});
    b.at(id).rotationZ = 10;
    b.world.add<RotateCtrl>(id);
    b.run(0.5, 0.5 / frames);
    EXPECT_NEAR(b.at(id).rotationZ, 12, 1e-3);  // float sums
    EXPECT_EQ(b.at(id).position, (Vec3{1, 2, 3}));
  }
}

// ---- The Box2D contact hook

// Records the contacts its object is told of.
class Probe final : public engine::Behaviour {
 public:
  struct Event {
    bool begin;
    ObjectId other;
    double time;
  };
  std::vector<Event> events;
  const char* className() const override { return "Probe"; }
  // Events carry the world's time, so a test can compare them with the moment worked out from
  // sizes and speeds.
  void collisionBegin(ObjectId other) override { events.push_back({true, other, world().time()}); }
  void collisionEnd(ObjectId other) override { events.push_back({false, other, world().time()}); }
};

// Moves its object at a fixed velocity from `after` seconds on.
class Mover final : public engine::Behaviour {
 public:
  Vec3 velocity;
  double after = 0;
  const char* className() const override { return "Mover"; }
  void update(float dt) override {
    // The position is written directly, for static bodies as well as kinematic ones. The hook has
    // to take it over from the object, because nothing here sets a velocity on a Box2D body.
    if (world().time() > after) world().at(object()).position = world().at(object()).position + velocity * dt;
  }
};

// What place needs to build one object. With the velocity left out the piece stands still.
struct Piece {
  BodyDef body;
  Vec3 at{};
  Vec3 velocity{};
  double after = 0;
};

// Each piece gets a Probe, so both partners of a pair can be asked what they were told.
ObjectId place(Bench& b, const char* name, const Piece& p) {
  const ObjectId id = b.object(name, p.at);
  b.at(id).body = p.body;
  b.world.add<Probe>(id);
  auto& m = b.world.add<Mover>(id);
  m.velocity = p.velocity;
  m.after = p.after;
  return id;
}

TEST(Box2dContacts, ReportsBeginAndEndToBothObjectsOfEachKindOfPair) {
  constexpr auto K = BodyDef::Kind::Kinematic;
  constexpr auto S = BodyDef::Kind::Static;
  constexpr auto Box = BodyDef::Shape::Box;
  constexpr auto Circle = BodyDef::Shape::Circle;
  struct Case {
    const char* what;
    Piece a, b;
    double begin, end;  // seconds; a negative begin: no contact at all
  };
  // Two crossing boxes close at 2 units/s from 4 units apart, so they meet after 3.5 / 2 = 1.75 s
  // and part after 2.25 s; their 0.2 offset in y is less than their height of 0.5. With an offset
  // of 0.6 they pass 0.1 apart, more than both skins together.
  const Case cases[] = {
      // 1 unit/s from x = -2 through a wall 0.4 wide: the edges meet after
      // 2 - 0.25 - 0.2 = 1.55 units and part after 2 + 0.25 + 0.2.
      {"moved box through a static box", {{K, Box, 0.5f, 0.5f}, {-2, 0, 0}, {1, 0, 0}}, {{S, Box, 0.4f, 4}, {0, 0, 0}},
       1.55, 2.45},
      {"two moved boxes crossing", {{K, Box, 0.5f, 0.5f}, {-2, 0, 0}, {1, 0, 0}},
       {{K, Box, 0.5f, 0.5f}, {2, 0.2f, 0}, {-1, 0, 0}}, 3.5 / 2, 4.5 / 2},
      {"moved circle through a static circle", {{K, Circle, 0.5f, 0.5f}, {-2, 0, 0}, {1, 0, 0}},
       {{S, Circle, 0.4f, 0.4f}, {0, 0, 0}}, 1.55, 2.45},
      // Stands still for 3 s (long enough for a Box2D body to fall asleep),
      // then a static body is moved onto it at 1 unit/s.
      {"static box moved onto a standing box", {{K, Box, 0.5f, 0.5f}, {0, 0, 0}, {}},
       {{S, Box, 0.4f, 0.4f}, {0, 2, 0}, {0, -1, 0}, 3}, 3 + 1.55, 3 + 2.45},
      {"moved boxes passing apart", {{K, Box, 0.5f, 0.5f}, {-2, 0, 0}, {1, 0, 0}},
       {{K, Box, 0.5f, 0.5f}, {2, 0.6f, 0}, {-1, 0, 0}}, -1, -1},
      {"no body kind, no contact", {{K, Box, 0.5f, 0.5f}, {-2, 0, 0}, {1, 0, 0}},
       {{BodyDef::Kind::None, Box, 0.4f, 4}, {0, 0, 0}}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b(true);
    const ObjectId a = place(b, "a", c.a);
    const ObjectId o = place(b, "b", c.b);
    // Seven seconds cover the latest end expected, 5.45 s for the static box that sets off after 3
    // s.
    b.run(7, 0.01);
    EXPECT_TRUE(b.errors.empty());
    // Each pair is checked from both sides, with the roles of self and other swapped.
    for (auto [self, other] : {std::pair{a, o}, std::pair{o, a}}) {
      const auto& ev = b.world.behaviour<Probe>(self)->events;
      if (c.begin < 0) {
        EXPECT_TRUE(ev.empty());
        continue;
      }
      // Exactly two events also means that no begin is repeated while the shapes overlap. The size
      // is asserted first because the lines below index into the list.
      ASSERT_EQ(ev.size(), 2u);
      EXPECT_TRUE(ev[0].begin);
      EXPECT_FALSE(ev[1].begin);
      EXPECT_EQ(ev[0].other, other);
      EXPECT_EQ(ev[1].other, other);
      // Box2D counts shapes as touching up to its skin of 0.01 per polygon.
      EXPECT_NEAR(ev[0].time, c.begin, 0.035);
      // At 1 unit/s two skins of 0.01 shift the moment by 0.02 s and a frame adds up to 0.01 s, so
      // 0.03 s fits within the tolerance.
      EXPECT_NEAR(ev[1].time, c.end, 0.035);
    }
  }
}

TEST(Box2dContacts, AGoneBodyEndsItsContactsForThePartner) {
  enum class Gone { Destroyed, Inactive, KindNone };
  // Three ways for a body to drop out: its object destroyed, switched off, or left with no body
  // kind.
  for (const Gone gone : {Gone::Destroyed, Gone::Inactive, Gone::KindNone}) {
    SCOPED_TRACE(int(gone));
    Bench b(true);
    // From x = -1 at 1 unit/s the walker touches the wall after 1 - 0.45 = 0.55 s and would leave
    // it by itself at 1.45 s.
    const ObjectId walker = place(b, "walker", {{BodyDef::Kind::Kinematic, BodyDef::Shape::Box, 0.5f, 0.5f}, {-1, 0, 0}, {1, 0, 0}});
    b.run(0.5, 0.01);
    // Made after the first frames: it takes part from its first frame.
    const ObjectId wall = place(b, "wall", {{BodyDef::Kind::Static, BodyDef::Shape::Box, 0.4f, 4}, {0, 0, 0}});
    b.run(0.5, 0.01);
    // A reference into the walker's Probe, which stays alive throughout, so later events appear in
    // it without a new lookup.
    const auto& ev = b.world.behaviour<Probe>(walker)->events;
    ASSERT_EQ(ev.size(), 1u);
    ASSERT_TRUE(ev[0].begin);

    if (gone == Gone::Destroyed) b.world.destroy(wall);
    if (gone == Gone::Inactive) b.at(wall).active = false;
    if (gone == Gone::KindNone) b.at(wall).body.kind = BodyDef::Kind::None;
    // This ends at 1.1 s, well before the walker could leave by walking on, so the end must come
    // from the wall's going. Several frames are run because a destroyed object lasts until the end
    // of its frame.
    b.run(0.1, 0.01);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_FALSE(ev[1].begin);
    // The handle still names the wall in the destroyed case, although it no longer leads to an
    // object.
    EXPECT_EQ(ev[1].other, wall);
    EXPECT_TRUE(b.errors.empty());
  }
}

TEST(Box2dContacts, AWandererMeetsAWallThroughTheRealHook) {
  Bench b(true);
  // Aims at (3, 0) at the start and again at the contact: straight through
  // the wall at 0.7 units/s.
  b.random.pick = answers({3, 0, 3, 0});
  const ObjectId walker = b.object("walker", {-2, 0, 0});
  b.at(walker).body = {BodyDef::Kind::Kinematic, BodyDef::Shape::Box, 0.5f, 0.5f};
  MovementCtrl& m = b.walker(walker);
  const ObjectId wall = b.object("wall", {0, 0, 0});
  b.at(wall).body = {BodyDef::Kind::Static, BodyDef::Shape::Box, 0.4f, 4};
  // The wall has no MovementCtrl, so its Probe gives a separate record of the contact to set
  // against the walker's aims.
  auto& probe = b.world.add<Probe>(wall);

  // The edges meet at 1.55 / 0.7 = 2.21 s and part at 2.45 / 0.7 = 3.5 s, so 3 s falls inside the
  // contact.
  b.run(3.0, 1.0 / 60);
  ASSERT_EQ(probe.events.size(), 1u);
  EXPECT_TRUE(probe.events[0].begin);
  EXPECT_EQ(probe.events[0].other, walker);
  EXPECT_NEAR(probe.events[0].time, 1.55 / 0.7, 0.06);
  EXPECT_EQ(b.random.aimsFrom(kContactX), 1);
  EXPECT_EQ(b.world.pendingInvokes(walker), 0u);
  // The contact aimed at (3, 0) again, so the walker keeps its course and goes on through the
  // wall. A kinematic body is not stopped by a static one.
  EXPECT_EQ(m.dir, (Vec3{1, 0, 0}));

  b.run(1.0, 1.0 / 60);
  ASSERT_EQ(probe.events.size(), 2u);
  EXPECT_FALSE(probe.events[1].begin);
  EXPECT_NEAR(probe.events[1].time, 2.45 / 0.7, 0.06);
  EXPECT_EQ(b.world.pendingInvokes(walker), 1u);
  // Still the aim from the start: the end of the contact has set a timer, due near 5.5 s, and not
  // aimed at once. The 2 s that follow run to 6 s, past it.
  EXPECT_EQ(b.random.aimsFrom(kTimedX), 1);
  b.run(2.0, 1.0 / 60);
  EXPECT_EQ(b.random.aimsFrom(kTimedX), 2) << "the re-aim 2 s after the end";
  EXPECT_TRUE(b.errors.empty());
}

// ---- The scenes' decorations, with real contacts

TEST(Decorations, WanderersStayInViewAndFaceTheirWayOrnamentsTurn) {
  // A set of the known picture names, built once, for the lookup made for each image in each
  // scene.
  const std::set<std::string> stems(app::pictureStems().begin(), app::pictureStems().end());
  for (const app::SceneEntry& entry : app::sceneList()) {
    const char* scene = entry.name;
    if (std::string(scene) == app::kWatchScene || std::string(scene) == app::kGuestScene)
      continue;  // plain panels: nothing wanders or turns there
    // Different seeds give different walks, so the limits are tried on more than one path.
    for (const unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(std::string(scene) + ", random stream " + std::to_string(seed));
      ScriptedRandom random({}, seed);
      RecordingLog log;
      std::vector<std::string> errors;
      // Made before the world, so it is destroyed after it; the world holds a plain pointer to the
      // hook.
      const auto contacts = engine::makeBox2dContacts();
      World w(random, log);
      w.setContactHook(contacts.get());
      w.setErrorSink([&](std::string_view e) { errors.emplace_back(e); });
      app::addScenes(w);
      w.loadScene(scene);

      // Walkers use last, renewed every frame, and ornaments use turned, the angle at the start.
      // Handles are kept instead of references, and the object is looked up again when needed.
      struct Tracked {
        ObjectId id;
        Vec3 last;
        float turned;
      };
      std::vector<Tracked> walkers, ornaments;
      w.forEachObject([&](ObjectId id, const engine::Object& o) {
        if (w.behaviour<MovementCtrl>(id)) walkers.push_back({id, o.position, 0});
        if (w.behaviour<RotateCtrl>(id)) ornaments.push_back({id, o.position, o.rotationZ});
        if (o.hasImage) {
          EXPECT_TRUE(stems.count(std::string(w.pictureName(o.picture)))) << o.name;
          if (o.tag == "decoration") {
            EXPECT_LT(o.layer, 10) << o.name << " must be drawn behind the table";
          }
        }
      });
      // Without these two checks a scene with no walker or ornament would pass, since the loops
      // below would have nothing to test.
      ASSERT_GE(walkers.size(), 1u);
      ASSERT_GE(ornaments.size(), 1u);

      constexpr double kDt = 1.0 / 60;
      // 300 s at 60 frames a second is 18000 frames, time for many aims and contacts.
      constexpr int kFrames = 300 * 60;
      float worstOut = 0;
      int facingWrong = 0;
      for (int f = 0; f < kFrames; ++f) {
        w.step(kDt);
        for (Tracked& t : walkers) {
          const engine::Object& o = w.at(t.id);
          const Vec3 step = o.position - t.last;
          // One frame allows 0.7 / 60, about 0.0117 units. A longer step would mean a jump, for
          // instance a position changed by something other than the walk.
          ASSERT_LE(std::hypot(step.x, step.y), 0.7 * kDt + 1e-5) << o.name;
          // Sideways steps under a millionth are ignored, so rounding on a nearly vertical walk
          // does not count as facing the wrong way.
          if ((step.x > 1e-6 && o.scale.x < 0) || (step.x < -1e-6 && o.scale.x > 0)) ++facingWrong;
          // How far the centre lies beyond half the view, kept as the worst over the run. It
          // starts at 0, so being inside leaves it there and any excursion makes it positive.
          worstOut = std::max({worstOut, std::fabs(o.position.x) - app::kViewWidth / 2,
                               std::fabs(o.position.y) - app::kViewHeight / 2});
          t.last = o.position;
        }
      }
      EXPECT_LE(worstOut, 0) << "a wanderer's centre left the view";
      EXPECT_EQ(facingWrong, 0);
      // 4 degrees a second over 300 s is 1200 degrees. The angle is expected to keep growing past
      // 360 instead of wrapping, and 0.5 allows for 18000 float additions.
      for (const Tracked& t : ornaments) EXPECT_NEAR(w.at(t.id).rotationZ, t.turned + 4 * 300, 0.5);
      EXPECT_TRUE(errors.empty());
    }
  }
}

}  // namespace
}  // namespace baucua::test
