/*
 * Reads and writes the players' language choice in the state folder and picks the language for a
 * run. keptLanguage() gives the pointer that startLanguage() takes as `kept`, and keepLanguage()
 * writes the file that the next keptLanguage() reads.
 */
#include "app/script/language_choice.h"

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/script/excerpt.h"
#include "bet_board/atomic_file.h"
#include "engine/read_file.h"

namespace baucua::app {

const texts::Language* keptLanguage(const std::string& dir, const std::function<void(std::string_view)>& warn) {
  if (dir.empty()) return nullptr;
  const std::string path = dir + "/" + kSettingsFile;
  std::error_code ec;
  // symlink_status does not follow links, so a link to nowhere counts as present and leads to the
  // warning instead of passing for no file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return nullptr;
  std::string text, why;
  const texts::Language* found = nullptr;
  if (engine::readRegularFile(path, kMaxSettingsBytes, text, why)) {
    // As a view: the one parser the other JSON readers use, not a second.
    const nlohmann::json j = nlohmann::json::parse(std::string_view(text), nullptr, false);
    // On a const value operator[] needs an existing key and get throws on a wrong type, so both
    // are tested first. Text that is not JSON parses to a value that is no object.
    if (j.is_object() && j.contains("language") && j["language"].is_string())
      found = texts::findLanguage(j["language"].get<std::string>());
    if (!found) why = "it names no language (" + texts::languageCodes() + ")";
  }
  if (!found && warn)
    warn("warning: the kept language in " + excerpt(path) + " is not read (" + why +
         "); choosing the language in the menu writes it again");
  return found;
}

std::string keepLanguage(const std::string& dir, const texts::Language& language) {
  // Without a state folder nothing is written, and that counts as success.
  if (dir.empty()) return {};
  const nlohmann::json j = {{"language", std::string(language.code)}};
  return bets::replaceFile(dir, kSettingsFile, j.dump() + "\n");
}

const texts::Language& startLanguage(std::string_view flag, const texts::Language* kept,
                                     std::span<const std::string> preferred) {
  if (const texts::Language* l = texts::findLanguage(flag)) return *l;
  if (kept) return *kept;
  return texts::languageForLocales(preferred);
}

}  // namespace baucua::app
