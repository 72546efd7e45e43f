// Bau Cua engine: the world that owns scenes, objects and the frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/slot_pool.h"
#include "engine/tweens.h"
#include "engine/types.h"

namespace engine {

// Steps the 2D contacts between bodies once a frame, after the behaviours'
// updates, and reports begin and end events through World::collision*.
class ContactHook {
 public:
  virtual ~ContactHook() = default;
  virtual void step(World& world, float dt) = 0;
  virtual void objectDestroyed(ObjectId /*object*/) {}
  virtual void sceneLoaded(World& /*world*/) {}
};

// The world: one active scene of objects, plus what lives across scenes
// (objects marked to survive loads, the global sound pause). Time comes in
// from outside through step(dt); nothing here reads a clock or sleeps.
//
// One frame, step(dt), runs in this order:
//   1. the clock advances by dt; audio positions advance;
//   2. timed calls that are due run;
//   3. tweens advance and call their completions;
//   4. queued presses are delivered;
//   5. behaviours update;
//   6. the contact hook steps and reports contacts;
//   7. end of frame: objects marked for destruction go, finished one-shot
//      audio players are released, and a requested scene load happens.
// A failure in a handler ends that handler only: the world reports it to
// the error sink and the frame goes on.
class World {
 public:
  using SceneBuilder = std::function<void(World&)>;

  World(RandomSource& random, LogSink& log);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Scenes
  void addScene(std::string name, SceneBuilder build);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  // Replaces the current scene at the end of the running frame, or at once
  // when no frame is running. Throws std::invalid_argument for an unknown name.
  void loadScene(std::string_view name);
  const std::string& sceneName() const { return scene_; }

  // ---- Objects
  ObjectId create(std::string name);
  // Not yet destroyed (an object marked for destruction is alive until the
  // end of its frame).
  bool isAlive(ObjectId id) const { return objects_.isAlive(id); }
  // The object, or nullptr when the handle is null or the object is gone.
  Object* get(ObjectId id);
  const Object* get(ObjectId id) const;
  // Like get, but throws std::logic_error naming the missing object.
  Object& at(ObjectId id);
  // Marks the object for destruction at the end of the running frame (or of
  // the next one, when no frame is running).
  void destroy(ObjectId id);
  void dontDestroyOnLoad(ObjectId id);
  // Active objects carrying the tag, in creation order.
  std::vector<ObjectId> findWithTag(std::string_view tag) const;
  ObjectId findByName(std::string_view name) const;
  // Shown: no panel on the way up its parent chain is hidden.
  bool isShown(ObjectId id) const;
  template <class F>
  void forEachObject(F&& f) const {
    for (ObjectId id : order_)
      if (const Object* o = get(id)) f(id, *o);
  }

  template <class T, class... Args>
  T& add(ObjectId id, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& b = *owned;
    b.world_ = this;
    b.object_ = id;
    at(id).behaviours.push_back(std::move(owned));
    attached(b);
    return b;
  }
  // The first behaviour of type T on the object, or nullptr when the handle
  // is null, the object is gone or carries no T. Through a const World the
  // behaviour is const too.
  template <class T>
  T* behaviour(ObjectId id) {
    return firstBehaviour<T>(get(id));
  }
  template <class T>
  const T* behaviour(ObjectId id) const {
    return firstBehaviour<const T>(get(id));
  }

  // ---- Pictures, interned by asset file stem
  Picture picture(std::string_view stem);
  std::string_view pictureName(Picture p) const;
  size_t pictureCount() const { return pictures_.size(); }
  // Sets the picture of an image object; throws std::logic_error if the
  // object is gone or has no image.
  void setPicture(ObjectId id, Picture p);

  // ---- Controls
  void bind(ObjectId id, std::string control, std::function<void()> onPress);
  // The shown object bound to the control in the active scene, or null.
  ObjectId findControl(std::string_view control) const;
  // Queues a press for step 4 of the next frame; false if no such control.
  bool queuePress(std::string_view control);
  // Keys of the active scene: a key presses its control. A scene load
  // clears them; the new scene's builder binds its own.
  void bindKey(Key key, std::string control);
  // The control the key is bound to in the active scene, or empty.
  std::string_view controlForKey(Key key) const;

  // ---- Frame loop
  void step(double dt);
  double time() const { return time_; }
  uint64_t frame() const { return frame_; }

  // ---- Timed calls: calls behaviour.invoke(operation) after `delay`
  // seconds and then every `period` seconds. `operation` must be a string
  // with static storage (a literal).
  void invokeRepeating(Behaviour& b, const char* operation, double delay, double period);
  void cancelInvokes(ObjectId id);
  size_t pendingInvokes(ObjectId id) const;

  // ---- Contacts (called by the contact hook)
  void setContactHook(ContactHook* hook) { contacts_ = hook; }
  void collisionBegin(ObjectId a, ObjectId b);
  void collisionEnd(ObjectId a, ObjectId b);

  Tweens& tweens() { return tweens_; }
  Audio& audio() { return audio_; }
  const Audio& audio() const { return audio_; }
  bool soundPaused() const { return audio_.soundPaused(); }
  void setSoundPaused(bool paused) { audio_.setSoundPaused(paused); }
  RandomSource& random() { return random_; }
  void log(std::string_view line) { log_.line(line); }

  // Where handler failures go (default: standard error).
  void setErrorSink(std::function<void(std::string_view)> sink) { errors_ = std::move(sink); }
  // Expires when this world is destroyed; lets class-wide references tell.
  std::weak_ptr<const void> aliveToken() const { return alive_; }
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Runs f as one handler: a std::exception ends it and is reported.
  template <class F>
  void guarded(const char* what, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      reportError(what, e.what());
    }
  }

 private:
  struct Timer {
    ObjectId object;
    Behaviour* behaviour;
    const char* operation;
    double due, period;
  };

  // The first behaviour on o that is a T (T const-qualified for a const o),
  // or nullptr, also for a null o.
  template <class T, class O>
  static T* firstBehaviour(O* o) {
    if (o)
      for (const auto& b : o->behaviours)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  void attached(Behaviour& b);
  void switchScene();
  void destroyNow(ObjectId id);
  void endFrame();
  void reportError(const char* what, const char* message);
  void runTimers();

  RandomSource& random_;
  LogSink& log_;
  std::function<void(std::string_view)> errors_;
  std::vector<std::pair<std::string, SceneBuilder>> scenes_;
  std::string scene_;
  std::string pendingScene_;
  bool building_ = false;
  bool inFrame_ = false;
  bool quit_ = false;

  // Objects are held by pointer so a reference survives the pool's growth.
  SlotPool<ObjectId, std::unique_ptr<Object>> objects_;
  std::vector<ObjectId> order_;  // creation order
  std::vector<Behaviour*> newBehaviours_;
  std::vector<ObjectId> doomed_;

  std::vector<std::string> pictures_;
  std::vector<std::string> queued_;
  std::vector<std::pair<Key, std::string>> keys_;
  std::vector<Timer> timers_;

  Tweens tweens_;
  Audio audio_;
  ContactHook* contacts_ = nullptr;
  std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
  double time_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace engine
