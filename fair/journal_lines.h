// Bau Cua fair rounds: the two kinds of journal line, as JSON objects.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fair/table.h"

namespace baucua::fair {

inline constexpr int kJournalVersion = 1;

// "2026-12-23T02:15:07.042Z": UTC, milliseconds.
std::string utcIso8601(std::chrono::system_clock::time_point t);

// {"v":1,"event":"table","time":T,"scene":NAME,"commitment":C,"length":L}
nlohmann::ordered_json tableLine(std::string_view time, std::string_view scene, std::string_view commitment,
                                 int length);

// {"v":1,"event":"round","time":T,"round":k,"seed":HEX,"player_seed":P,
//  "faces":[a,b,c],"animals":[...]} plus "abandoned":true when it is, then
// the members of extra (an object) in order; a member of extra named like
// one of those fields is left out, so extra cannot change what is checked.
nlohmann::ordered_json roundLine(std::string_view time, const Reveal& r,
                                 const nlohmann::json& extra = nlohmann::json::object());

// Rooms: {"v":1,"event":"join","time":T,"name":N,"commitment":G} and
// {"v":1,"event":"leave","time":T,"commitment":G,"reason":R}, R "left" or
// "missing reveal".
nlohmann::ordered_json joinLine(std::string_view time, std::string_view name, std::string_view commitment);
nlohmann::ordered_json leaveLine(std::string_view time, std::string_view commitment, std::string_view reason);

}  // namespace baucua::fair
