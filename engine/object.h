// Bau Cua engine: scene objects and the behaviours attached to them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace engine {

class World;

// A behaviour: game logic attached to an object. The world calls these
// hooks on the main thread; none of them may block.
class Behaviour {
 public:
  virtual ~Behaviour() = default;

  // The class name, as dumps and logs show it ("Game2019Ctrl").
  virtual const char* className() const = 0;
  // Once, when the object is created with its scene, before any start().
  virtual void awake() {}
  // Once, when the scene starts (after every awake() of that scene).
  virtual void start() {}
  // Every frame; dt is the frame's time step in seconds.
  virtual void update(float /*dt*/) {}
  // 2D contacts of this object's body with another object's.
  virtual void collisionBegin(ObjectId /*other*/) {}
  virtual void collisionEnd(ObjectId /*other*/) {}
  // A timed call by operation name (World::invokeRepeating).
  virtual void invoke(std::string_view /*operation*/) {}

  World& world() const { return *world_; }
  ObjectId object() const { return object_; }

 private:
  friend class World;
  World* world_ = nullptr;
  ObjectId object_;
};

// How a body takes part in 2D contacts. Shapes are centred on the object.
struct BodyDef {
  enum class Kind { None, Static, Kinematic };
  enum class Shape { Box, Circle };
  Kind kind = Kind::None;
  Shape shape = Shape::Box;
  float width = 0, height = 0;  // world units; a circle uses width as diameter
};

// A text label drawn on top of the object's picture.
struct Label {
  std::string text;           // UTF-8
  float height = 0.5f;        // glyph height in world units
  uint32_t color = 0xfff3d6ff;  // RGBA
  bool bold = true;
  float offsetX = 0;          // world units from the object's centre, to the right
  bool wrap = false;          // too wide for its object: broken into lines within the object's height
};

struct Object {
  std::string name;
  std::string tag;

  Vec3 position;                 // world position
  Vec3 scale{1, 1, 1};           // local scale; a negative x mirrors
  float rotationZ = 0;           // degrees, counter-clockwise
  float width = 1, height = 1;   // drawn size at scale 1, world units
  int layer = 0;                 // draw order, low first

  bool hasImage = false;
  Picture picture;               // may be empty: the image shows nothing

  bool isPanel = false;
  bool shown = true;             // panels only; hides the panel's children too
  ObjectId parent;               // the panel this object belongs to, or null

  Label label;                   // drawn when label.text is not empty

  // A control: pressing it (touch, mouse, key or script) calls onPress.
  std::string control;
  std::function<void()> onPress;

  BodyDef body;

  bool active = true;
  bool survivesLoads = false;
  bool pendingDestroy = false;

  std::vector<std::unique_ptr<Behaviour>> behaviours;
};

}  // namespace engine
