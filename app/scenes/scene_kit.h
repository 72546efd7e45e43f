// Bau Cua app: small helpers for building scene objects.
#pragma once

#include <string>

#include "engine/world.h"

namespace baucua::app {

// An object `width` x `height` world units at `at`, on `layer`, shown and
// hidden with `parent` (none: on its own); it draws nothing until given a
// picture or a label.
inline engine::ObjectId addBox(engine::World& w, std::string name, engine::Vec3 at, float width, float height,
                               int layer, engine::ObjectId parent = {}) {
  const engine::ObjectId id = w.create(std::move(name));
  engine::Object& o = w.at(id);
  o.position = at;
  o.width = width;
  o.height = height;
  o.layer = layer;
  o.parent = parent;
  return id;
}

// An image object drawn `width` x `height` world units at `at`, on `layer`,
// showing the picture of asset `stem`.
inline engine::ObjectId addImage(engine::World& w, std::string name, const char* stem, engine::Vec3 at, float width,
                                 float height, int layer, engine::ObjectId parent = {}) {
  const engine::ObjectId id = addBox(w, std::move(name), at, width, height, layer, parent);
  engine::Object& o = w.at(id);
  o.hasImage = true;
  o.picture = w.picture(stem);
  return id;
}

}  // namespace baucua::app
