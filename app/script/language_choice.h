// Bau Cua app: which language the players read. The command line's
// --lang wins; else the choice the menu's language button kept in the
// state folder (settings.json); else the system's preferred languages.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/texts/texts.h"

namespace baucua::app {

inline constexpr const char* kSettingsFile = "settings.json";
inline constexpr size_t kMaxSettingsBytes = 64 * 1024;

// The language kept in DIR/settings.json ({"language": "en"}); null when
// none is kept: no folder given, no file, or a file that does not name a
// language, which gets one line on `warn` and is left as it is (the next
// choice replaces it).
const texts::Language* keptLanguage(const std::string& dir, const std::function<void(std::string_view)>& warn);

// Keeps `language` in DIR/settings.json, replacing the file atomically (a
// crash leaves the old choice or the new one). Returns "" when kept, else
// one line saying what failed and what to do.
std::string keepLanguage(const std::string& dir, const texts::Language& language);

// The language a run starts in: `flag` (a code from --lang, already
// checked) when given, else `kept`, else the one for `preferred`
// (texts::languageForLocales).
const texts::Language& startLanguage(std::string_view flag, const texts::Language* kept,
                                     std::span<const std::string> preferred);

}  // namespace baucua::app
