/*
 * Keeps one scene of objects and drives it frame by frame. Calls made by handlers mostly leave a
 * mark, in pendingScene_, doomed_ or queued_, and step acts on it at a fixed point, so objects
 * stay in place while the frame's loops walk over them. Object handles resolve through the pool,
 * while order_ gives the creation order that searches and updates follow. Handlers run through
 * guarded, so a std::exception from one is reported and the loop carries on with the next.
 */
#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace engine {
namespace {
// Slack for comparing accumulated frame times with due times.
constexpr double kTimeSlack = 1e-9;
// Pending timed calls held without growing the list, so that the calls
// contacts cancel and re-add do not allocate in a frame.
constexpr size_t kReservedTimers = 64;
}  // namespace

World::World(RandomSource& random, LogSink& log) : random_(random), log_(log) {
  errors_ = [](std::string_view text) { std::fprintf(stderr, "%.*s\n", int(text.size()), text.data()); };
  tweens_.world_ = this;
  timers_.reserve(kReservedTimers);
}

World::~World() = default;

// ---- Scenes

void World::addScene(std::string name, SceneBuilder build) {
  scenes_.emplace_back(std::move(name), std::move(build));
}

bool World::hasScene(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.first == name; });
}

std::vector<std::string> World::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& s : scenes_) names.push_back(s.first);
  return names;
}

void World::loadScene(std::string_view name) {
  if (!hasScene(name)) throw std::invalid_argument("no scene named \"" + std::string(name) + "\"");
  // A later request in the same frame overwrites this one, so only the last named scene is built.
  pendingScene_ = name;
  if (!inFrame_) switchScene();
}

void World::switchScene() {
  // Taking the name out first leaves pendingScene_ free: when a builder or wake-up asks for
  // another scene during a frame, that request stays for the end of the next frame.
  const std::string name = std::exchange(pendingScene_, std::string());
  // Everything of the old scene goes, except objects that survive loads.
  for (ObjectId id : std::vector<ObjectId>(order_))
    if (const Object* o = get(id); o && !o->survivesLoads) destroyNow(id);
  scene_ = name;
  keys_.clear();

  // Dereferencing the result relies on loadScene having checked the name. With two scenes of one
  // name, the one added first is built.
  const auto& build = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.first == name; })->second;
  building_ = true;
  newBehaviours_.clear();
  // A builder that throws is reported here and building_ is still reset below; the objects it had
  // made stay and their behaviours are woken as usual.
  guarded("scene build", [&] { build(*this); });
  building_ = false;
  if (contacts_) contacts_->sceneLoaded(*this);

  // Wake every new behaviour, then start them: all wake-ups of a scene come
  // before any of its scene-start handlers.
  std::vector<Behaviour*> fresh;
  // building_ is already false, so a behaviour added from awake or start is not queued here but
  // woken and started at once by attached.
  fresh.swap(newBehaviours_);
  for (Behaviour* b : fresh)
    if (get(b->object())) guarded(b->className(), [&] { b->awake(); });
  for (Behaviour* b : fresh)
    if (get(b->object())) guarded(b->className(), [&] { b->start(); });
}

// ---- Objects

ObjectId World::create(std::string name) {
  const ObjectId id = objects_.emplace(std::make_unique<Object>());
  get(id)->name = std::move(name);
  order_.push_back(id);
  return id;
}

Object* World::get(ObjectId id) {
  auto* slot = objects_.get(id);
  return slot ? slot->get() : nullptr;
}

const Object* World::get(ObjectId id) const { return const_cast<World*>(this)->get(id); }

Object& World::at(ObjectId id) {
  if (Object* o = get(id)) return *o;
  throw std::logic_error("object handle " + std::to_string(id.index) + ":" + std::to_string(id.generation) +
                         " refers to no live object; check the scene's wiring");
}

void World::destroy(ObjectId id) {
  Object* o = get(id);
  if (!o || o->pendingDestroy) return;
  // The mark makes repeated calls harmless: the handle enters doomed_ once, and the object still
  // resolves through get until it is removed.
  o->pendingDestroy = true;
  doomed_.push_back(id);
}

void World::destroyNow(ObjectId id) {
  if (!get(id)) return;
  // The hook is told while the handle still resolves, so this must come before the erase below.
  if (contacts_) contacts_->objectDestroyed(id);
  audio_.releaseOwnedBy(id);
  // Timers hold raw behaviour pointers, so they must go before the object that owns those
  // behaviours is freed.
  std::erase_if(timers_, [&](const Timer& t) { return t.object == id; });
  std::erase(order_, id);
  objects_.erase(id);
}

void World::dontDestroyOnLoad(ObjectId id) { at(id).survivesLoads = true; }

std::vector<ObjectId> World::findWithTag(std::string_view tag) const {
  std::vector<ObjectId> found;
  forEachObject([&](ObjectId id, const Object& o) {
    if (o.active && o.tag == tag) found.push_back(id);
  });
  return found;
}

ObjectId World::findByName(std::string_view name) const {
  for (ObjectId id : order_)
    if (const Object* o = get(id); o && o->name == name) return id;
  return {};
}

bool World::isShown(ObjectId id) const {
  // An object's own flags count as well as its ancestors'. The walk ends at the first parent that
  // does not resolve, and a dead or null starting handle gives false.
  for (const Object* o = get(id); o; o = get(o->parent))
    if (!o->active || (o->isPanel && !o->shown)) return false;
  return get(id) != nullptr;
}

void World::attached(Behaviour& b) {
  if (building_) {
    newBehaviours_.push_back(&b);
    return;
  }
  guarded(b.className(), [&] { b.awake(); });
  guarded(b.className(), [&] { b.start(); });
}

// ---- Pictures

Picture World::picture(std::string_view stem) {
  // The id is the position in pictures_, which only grows, so a Picture keeps its meaning across
  // scene loads.
  for (size_t i = 0; i < pictures_.size(); ++i)
    if (pictures_[i] == stem) return Picture{static_cast<int16_t>(i)};
  pictures_.emplace_back(stem);
  return Picture{static_cast<int16_t>(pictures_.size() - 1)};
}

std::string_view World::pictureName(Picture p) const {
  if (p.isEmpty() || size_t(p.id) >= pictures_.size()) return {};
  return pictures_[size_t(p.id)];
}

void World::setPicture(ObjectId id, Picture p) {
  Object& o = at(id);
  if (!o.hasImage) throw std::logic_error("object \"" + o.name + "\" has no image to take a picture");
  o.picture = p;
}

// ---- Controls

void World::bind(ObjectId id, std::string control, std::function<void()> onPress) {
  Object& o = at(id);
  o.control = std::move(control);
  o.onPress = std::move(onPress);
}

ObjectId World::findControl(std::string_view control) const {
  for (ObjectId id : order_)
    if (const Object* o = get(id); o && o->control == control && o->onPress && isShown(id)) return id;
  return {};
}

bool World::queuePress(std::string_view control) {
  // This check only answers the caller; step looks the control up again, so a press is dropped if
  // its object is hidden or inactive by then.
  if (findControl(control).isNull()) return false;
  queued_.emplace_back(control);
  return true;
}

void World::bindKey(Key key, std::string control) {
  for (auto& [k, c] : keys_)
    if (k == key) {
      c = std::move(control);
      return;
    }
  keys_.emplace_back(key, std::move(control));
}

std::string_view World::controlForKey(Key key) const {
  for (const auto& binding : keys_)
    if (binding.first == key) return binding.second;
  return {};
}

// ---- Timed calls

void World::invokeRepeating(Behaviour& b, const char* operation, double delay, double period) {
  if (period <= 0) throw std::invalid_argument("a repeating call needs a period above zero");
  // Due times are absolute: at time 2 with delay 0.5 and period 1, the calls fall due at 2.5, 3.5
  // and so on.
  timers_.push_back(Timer{b.object(), &b, operation, time_ + delay, period});
}

void World::cancelInvokes(ObjectId id) {
  std::erase_if(timers_, [&](const Timer& t) { return t.object == id; });
}

size_t World::pendingInvokes(ObjectId id) const {
  return size_t(std::count_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.object == id; }));
}

void World::runTimers() {
  // A timed call may cancel or add timers, so walk by index and look again
  // after each call.
  for (size_t i = 0; i < timers_.size(); ++i) {
    // Summed steps can fall just short: ten steps of 0.1 add up to slightly under 1.0, and the
    // slack lets a call due at 1.0 run in the tenth frame.
    if (timers_[i].due > time_ + kTimeSlack) continue;
    Timer t = timers_[i];
    // Moved on before the call, since the call may change the list. Adding the period to the old
    // due time avoids drift, and a late timer catches up one call a frame: due 1.0 with period
    // 0.5, at time 2.1 it runs once and is next due at 1.5.
    timers_[i].due += t.period;
    if (get(t.object)) guarded(t.operation, [&] { t.behaviour->invoke(t.operation); });
  }
}

// ---- Contacts

void World::collisionBegin(ObjectId a, ObjectId b) {
  for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}})
    if (Object* o = get(self))
      for (size_t i = 0; i < o->behaviours.size(); ++i)
        guarded("collision", [&] { o->behaviours[i]->collisionBegin(other); });
}

void World::collisionEnd(ObjectId a, ObjectId b) {
  for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}})
    if (Object* o = get(self))
      for (size_t i = 0; i < o->behaviours.size(); ++i)
        guarded("collision", [&] { o->behaviours[i]->collisionEnd(other); });
}

// ---- Frame loop

void World::step(double dt) {
  inFrame_ = true;
  ++frame_;
  time_ += dt;
  audio_.advance(dt, frame_);
  runTimers();
  tweens_.step(*this, dt, frame_);

  for (const std::string& control : queued_) {
    ObjectId id = findControl(control);
    if (Object* o = get(id)) {
      auto press = o->onPress;  // the handler may rebind or load a scene
      guarded(o->control.c_str(), [&] { press(); });
    }
  }
  queued_.clear();

  // Objects created during updates are appended to order_ and so get their first update in this
  // same pass.
  for (size_t i = 0; i < order_.size(); ++i) {
    Object* o = get(order_[i]);
    if (!o || !o->active) continue;
    for (size_t k = 0; k < o->behaviours.size(); ++k) guarded("update", [&] { o->behaviours[k]->update(static_cast<float>(dt)); });
  }

  if (contacts_) contacts_->step(*this, static_cast<float>(dt));
  endFrame();
  // Cleared only after endFrame, so a loadScene call made while a scene is being switched there is
  // deferred instead of nesting a second switch.
  inFrame_ = false;
}

void World::endFrame() {
  std::vector<ObjectId> doomed;
  doomed.swap(doomed_);
  // Marked objects go before any scene switch, so even one that survives loads is gone when the
  // new scene is built.
  for (ObjectId id : doomed) destroyNow(id);
  doomed.clear();
  doomed_.swap(doomed);  // keep the capacity: an idle frame allocates nothing
  audio_.releaseFinished();
  if (!pendingScene_.empty()) switchScene();
}

void World::reportError(const char* what, const char* message) {
  errors_(std::string("error in ") + what + ": " + message);
}

}  // namespace engine
