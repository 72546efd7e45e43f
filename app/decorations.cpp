#include "app/decorations.h"

namespace baucua::app {

void addDecorations(engine::World&, std::string_view) {}

}  // namespace baucua::app
