/*
 * Keeps the script commands in one static table, which both the lookup by verb and the list of
 * forms for messages read, so a new row reaches both.
 */
#include "app/script_commands.h"

#include <algorithm>
#include <sstream>

#include "app/controls.h"
#include "app/excerpt.h"

namespace baucua::app {
namespace {

std::string press(engine::World& w, const ScriptEvent& e) {
  if (w.queuePress(e.button())) return {};
  std::ostringstream line;
  line << "no button \"" << excerpt(e.button()) << "\" in scene \"" << w.sceneName() << "\" at " << e.time
       << " s; its buttons are " << control::namesInScene(w);
  return line.str();
}

const ScriptCommand kCommands[] = {
    {"press", "TIME press BUTTON", 1, 1, false, nullptr, press},
};

}  // namespace

std::span<const ScriptCommand> scriptCommands() { return kCommands; }

// Matches the whole verb exactly and gives null for an unknown one; the pointer stays valid
// because the table is static.
const ScriptCommand* findScriptCommand(std::string_view verb) {
  for (const ScriptCommand& c : kCommands)
    if (verb == c.verb) return &c;
  return nullptr;
}

std::string scriptForms() {
  std::string forms;
  for (const ScriptCommand& c : kCommands) forms += std::string(forms.empty() ? "\"" : ", \"") + c.form + "\"";
  return forms;
}

}  // namespace baucua::app
