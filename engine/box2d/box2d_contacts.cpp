#include "engine/box2d/box2d_contacts.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// Nothing is solved (moved bodies are sensors), so the counts only bound
// work that never happens; these are Box2D's usual values.
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// Contact events one frame holds without growing its buffers (a frame with
// more still works; it allocates).
constexpr size_t kReservedEvents = 64;

bool sameShape(const BodyDef& a, const BodyDef& b) {
  return a.kind == b.kind && a.shape == b.shape && a.width == b.width && a.height == b.height;
}

bool makesBody(const Object& o) {
  const BodyDef& d = o.body;
  return o.active && d.kind != BodyDef::Kind::None && d.width > 0 &&
         (d.shape == BodyDef::Shape::Circle || d.height > 0) && std::isfinite(d.width) && std::isfinite(d.height);
}

class Box2dContacts final : public ContactHook {
 public:
  Box2dContacts() {
    world_.SetContactListener(&listener_);
    world_.SetContinuousPhysics(false);  // no fast solid bodies to catch
    events_.reserve(kReservedEvents);
    delivering_.reserve(kReservedEvents);
  }
  ~Box2dContacts() override { world_.SetContactListener(nullptr); }

  void sceneLoaded(World& world) override { sync(world); }

  void objectDestroyed(ObjectId id) override {
    if (id.index < records_.size() && records_[id.index].id == id) removeBody(id.index);
  }

  void step(World& world, float dt) override {
    sync(world);
    world_.Step(dt > 0 ? dt : 0.0f, kVelocityIterations, kPositionIterations);
    // A handler may add events (nothing it can do reaches Box2D during this
    // loop, but keep the two lists apart anyway); capacity is kept.
    delivering_.swap(events_);
    for (const Event& e : delivering_) {
      if (e.begin)
        world.collisionBegin(e.a, e.b);
      else
        world.collisionEnd(e.a, e.b);
    }
    delivering_.clear();
  }

 private:
  struct Record {
    ObjectId id;
    b2Body* body = nullptr;
    BodyDef made;  // the BodyDef the body was made from
  };
  struct Event {
    bool begin;
    ObjectId a, b;
  };

  // Box2D calls these inside Step (and inside DestroyBody / SetEnabled);
  // they only record.
  class Listener final : public b2ContactListener {
   public:
    explicit Listener(Box2dContacts& owner) : owner_(owner) {}
    void BeginContact(b2Contact* c) override { owner_.record(true, c); }
    void EndContact(b2Contact* c) override { owner_.record(false, c); }

   private:
    Box2dContacts& owner_;
  };

  void record(bool begin, b2Contact* c) {
    const auto a = c->GetFixtureA()->GetBody()->GetUserData().pointer;
    const auto b = c->GetFixtureB()->GetBody()->GetUserData().pointer;
    events_.push_back(Event{begin, records_[a].id, records_[b].id});
  }

  void sync(World& world) {
    world.forEachObject([&](ObjectId id, const Object& o) {
      if (o.body.kind == BodyDef::Kind::None && (id.index >= records_.size() || !records_[id.index].body)) return;
      if (id.index >= records_.size()) records_.resize(id.index + 1);
      Record& r = records_[id.index];
      if (r.body && (r.id != id || !sameShape(r.made, o.body))) removeBody(id.index);
      if (!makesBody(o)) {
        if (r.body) removeBody(id.index);
        return;
      }
      const b2Vec2 at(o.position.x, o.position.y);
      const float angle = o.rotationZ * kRadiansPerDegree;
      if (!r.body) {
        makeBody(id, o, at, angle);
      } else if (r.body->GetPosition() != at || r.body->GetAngle() != angle) {
        r.body->SetTransform(at, angle);
      }
    });
  }

  void makeBody(ObjectId id, const Object& o, b2Vec2 at, float angle) {
    const bool moved = o.body.kind == BodyDef::Kind::Kinematic;
    b2BodyDef def;
    def.type = moved ? b2_dynamicBody : b2_staticBody;
    def.position = at;
    def.angle = angle;
    def.allowSleep = false;
    def.fixedRotation = true;
    def.gravityScale = 0;
    def.userData.pointer = id.index;

    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (o.body.shape == BodyDef::Shape::Circle) {
      circle.m_radius = o.body.width / 2;
      fixture.shape = &circle;
    } else {
      box.SetAsBox(o.body.width / 2, o.body.height / 2);
      fixture.shape = &box;
    }
    fixture.isSensor = moved;
    fixture.density = 1;

    Record& r = records_[id.index];
    r.id = id;
    r.made = o.body;
    r.body = world_.CreateBody(&def);
    r.body->CreateFixture(&fixture);
  }

  // Box2D reports the end of each touching contact of the body from inside
  // DestroyBody; the record must still name the object until then.
  void removeBody(uint32_t index) {
    Record& r = records_[index];
    world_.DestroyBody(r.body);
    r = Record{};
  }

  Listener listener_{*this};
  b2World world_{b2Vec2(0, 0)};
  std::vector<Record> records_;  // by ObjectId::index
  std::vector<Event> events_, delivering_;
};

}  // namespace

std::unique_ptr<ContactHook> makeBox2dContacts() { return std::make_unique<Box2dContacts>(); }

}  // namespace engine
