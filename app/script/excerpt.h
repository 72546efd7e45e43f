// Bau Cua app: outside text shown safely inside a message (engine/excerpt.h).
#pragma once

#include "engine/excerpt.h"

namespace baucua::app {

using engine::excerpt;

}  // namespace baucua::app
