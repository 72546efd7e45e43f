#include "app/scenes/arrangement.h"

#include <unordered_map>

#include "app/scenes/scenes.h"

namespace baucua::app {
namespace {

using engine::ObjectId;
using engine::Vec3;
using engine::World;

// The upright state of what a landscape arrangement changed, kept on an
// object made the first time a scene turns (so that upright runs have none).
class Arranger final : public engine::Behaviour {
 public:
  struct Saved {
    ObjectId id;
    Vec3 position;
    float width, height, bodyWidth, bodyHeight;
    bool active;
  };
  const char* className() const override { return "Arranger"; }
  Orientation now = Orientation::Portrait;
  std::vector<Saved> places;
  std::vector<std::pair<ObjectId, float>> labels;  // upright heights of the labels raised
};

// W is World or const World.
template <class W>
auto* arrangerOf(W& w) {
  decltype(w.template behaviour<Arranger>(ObjectId{})) found = nullptr;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    if (!found) found = w.template behaviour<Arranger>(id);
  });
  return found;
}

Vec3 operator*(float k, Vec3 v) { return {k * v.x, k * v.y, k * v.z}; }

// Each object moves with the nearest of itself and its parents that has a shift.
void shiftAll(World& w, const std::vector<Shift>& shifts, float sign) {
  std::unordered_map<uint32_t, Vec3> by;
  for (const Shift& s : shifts)
    if (const ObjectId id = w.findByName(s.name); !id.isNull()) by[id.index] = sign * s.by;
  std::vector<std::pair<ObjectId, Vec3>> moves;
  w.forEachObject([&](ObjectId id, const engine::Object&) {
    for (ObjectId at = id; !at.isNull();) {
      if (auto it = by.find(at.index); it != by.end()) {
        moves.push_back({id, it->second});
        return;
      }
      const engine::Object* up = w.get(at);
      at = up ? up->parent : ObjectId{};
      if (at == id) return;
    }
  });
  for (auto& [id, d] : moves) {
    Vec3& p = w.at(id).position;
    p = {p.x + d.x, p.y + d.y, p.z + d.z};
  }
}

void toLandscape(World& w, Arranger& a, const Landscape& l) {
  shiftAll(w, l.shifts, 1);
  for (const Place& p : l.places) {
    const ObjectId id = w.findByName(p.name);
    if (id.isNull()) continue;
    engine::Object& o = w.at(id);
    a.places.push_back({id, o.position, o.width, o.height, o.body.width, o.body.height, o.active});
    if (p.frozen) {
      o.active = false;
      continue;
    }
    o.position = p.at;
    const bool solid = o.body.kind != engine::BodyDef::Kind::None;  // its body keeps the object's size
    if (p.width > 0) o.width = p.width;
    if (p.height > 0) o.height = p.height;
    if (solid) o.body.width = o.width, o.body.height = o.height;
  }
  w.forEachObject([&](ObjectId id, const engine::Object& o) {
    if (o.label.height > 0 && o.label.height < kMinTextHeight) a.labels.push_back({id, o.label.height});
  });
  for (auto& [id, height] : a.labels) w.at(id).label.height = kMinTextHeight;
}

void toPortrait(World& w, Arranger& a, const Landscape& l) {
  for (auto& [id, height] : a.labels)
    if (engine::Object* o = w.get(id)) o->label.height = height;
  for (const Arranger::Saved& s : a.places)
    if (engine::Object* o = w.get(s.id)) {
      o->position = s.position;
      o->width = s.width;
      o->height = s.height;
      o->body.width = s.bodyWidth;
      o->body.height = s.bodyHeight;
      o->active = s.active;
    }
  a.labels.clear();
  a.places.clear();
  shiftAll(w, l.shifts, -1);
}

}  // namespace

Landscape wideViewBase() {
  constexpr float kThick = 2, kHalfW = kWideViewWidth / 2, kHalfH = kWideViewHeight / 2;
  // The upright background, as wide as the wider world and as tall as its
  // shape makes it: it covers the world, cut at the top and the bottom.
  const float coverHeight = kWideViewWidth * kViewHeight / kViewWidth;
  return {{},
          {{"background", {0, 0, 0}, kWideViewWidth, coverHeight},
           {"wallLeft", {-kHalfW - kThick / 2, 0, 0}, kThick, kWideViewHeight + 2 * kThick},
           {"wallRight", {kHalfW + kThick / 2, 0, 0}, kThick, kWideViewHeight + 2 * kThick},
           {"wallTop", {0, kHalfH + kThick / 2, 0}, kWideViewWidth, kThick},
           {"wallBottom", {0, -kHalfH - kThick / 2, 0}, kWideViewWidth, kThick}}};
}

void freeze(Landscape& l, std::initializer_list<const char*> names) {
  for (const char* n : names) l.places.push_back({n, {}, 0, 0, true});
}

bool arrange(World& w, const Landscape* landscape, Orientation o) {
  Arranger* a = arrangerOf(w);
  const Orientation now = a ? a->now : Orientation::Portrait;
  if (now == o) return true;
  if (!landscape) return o == Orientation::Portrait;
  if (w.tweens().running() > 0) return false;
  if (!a) a = &w.add<Arranger>(w.create("arranger"));
  if (o == Orientation::Landscape)
    toLandscape(w, *a, *landscape);
  else
    toPortrait(w, *a, *landscape);
  a->now = o;
  return true;
}

Orientation orientationOf(const World& w) {
  const Arranger* a = arrangerOf(w);
  return a ? a->now : Orientation::Portrait;
}

}  // namespace baucua::app
