// Bau Cua app: the commands a script line can give, in one table: what each
// takes and what it does in the running scene.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/script/script.h"
#include "engine/world.h"

namespace baucua::app {

struct ScriptCommand {
  const char* verb;  // the word after the time
  const char* form;  // for messages: "TIME press BUTTON"
  int minWords = 1, maxWords = 1;  // words after the verb
  bool restIsText = false;         // the rest of the line is one text, '#' included
  // Checks the line's words before anything runs: empty when they are
  // good, else what is wrong with them.
  std::string (*check)(const ScriptEvent&) = nullptr;
  // Carries the line out in the active scene at its frame: empty when done,
  // else the reason it cannot be (bad input: the run ends with status 2).
  std::string (*apply)(engine::World&, const ScriptEvent&) = nullptr;
};

std::span<const ScriptCommand> scriptCommands();
const ScriptCommand* findScriptCommand(std::string_view verb);
// "\"TIME press BUTTON\"" and the others, for messages.
std::string scriptForms();

}  // namespace baucua::app
