// Bau Cua engine: small value types shared by every module.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// World coordinates of a scene, in world units (1 unit is 100 px at the
// reference resolution of 1080 x 1920).
struct Vec3 {
  float x = 0, y = 0, z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// A handle: a slot index plus the generation of the slot when the thing was
// made (see SlotPool). Generation 0 is never used, so a default handle is
// null. A handle to something destroyed no longer matches its slot and
// resolves to nothing; only its owner (World::isAlive, Tweens::isRunning,
// Audio::isAlive) can tell whether a non-null handle is still alive.
template <class Tag>
struct Id {
  uint32_t index = 0;
  uint32_t generation = 0;

  // The default handle, made by no one. Says nothing of a non-null handle.
  bool isNull() const { return generation == 0; }
  friend bool operator==(Id, Id) = default;
};

using ObjectId = Id<struct ObjectTag>;
using TweenId = Id<struct TweenTag>;
using AudioId = Id<struct AudioTag>;

// A picture, interned by its asset's file stem. The default is the empty
// picture: an image that shows nothing.
struct Picture {
  int16_t id = -1;
  bool isEmpty() const { return id < 0; }
  friend bool operator==(Picture, Picture) = default;
};

// An audio clip, interned by name.
struct Clip {
  int16_t id = -1;
  bool isValid() const { return id >= 0; }
  friend bool operator==(Clip, Clip) = default;
};

}  // namespace engine
