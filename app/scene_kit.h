// Bau Cua app: small helpers for building scene objects.
#pragma once

#include <string>

#include "engine/world.h"

namespace baucua::app {

// An image object drawn `width` x `height` world units at `at`, on `layer`,
// showing the picture of asset `stem`.
inline engine::ObjectId addImage(engine::World& w, std::string name, const char* stem, engine::Vec3 at, float width,
                                 float height, int layer) {
  const engine::ObjectId id = w.create(std::move(name));
  engine::Object& o = w.at(id);
  o.position = at;
  o.width = width;
  o.height = height;
  o.layer = layer;
  o.hasImage = true;
  o.picture = w.picture(stem);
  return id;
}

}  // namespace baucua::app
