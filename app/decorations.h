// Bau Cua app: the decorative sprites of each scene (wanderers and spinning
// ornaments).
#pragma once

#include <string_view>

#include "engine/world.h"

namespace baucua::app {

// Adds the decorations of the named scene; called by that scene's builder.
void addDecorations(engine::World& world, std::string_view scene);

}  // namespace baucua::app
