/*
 * Builds the journal's lines as JSON objects and formats their timestamps; it does no writing
 * itself. ordered_json keeps members in insertion order, so the dumped text follows the order of
 * the initialisers below.
 */
#include "fair/journal_lines.h"

#include <ctime>

#include "fair/encoding.h"

namespace baucua::fair {

std::string utcIso8601(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // strftime has no milliseconds, so they are taken apart here and appended: 1042 ms after the
  // epoch gives second 1 and ".042".
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
  const std::time_t secs = system_clock::to_time_t(time_point_cast<seconds>(t));
  std::tm utc{};
  gmtime_r(&secs, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[40];
  std::snprintf(out, sizeof out, "%s.%03dZ", buf, int(ms < 0 ? ms + 1000 : ms));
  return out;
}

nlohmann::ordered_json tableLine(std::string_view time, std::string_view scene, std::string_view commitment,
                                 int length) {
  // A braced list whose items are all pairs starting with a string becomes a JSON object, not an
  // array.
  return {{"v", kJournalVersion}, {"event", "table"},          {"time", time},
          {"scene", scene},       {"commitment", commitment}, {"length", length}};
}

nlohmann::ordered_json roundLine(std::string_view time, const Reveal& r, const nlohmann::json& extra) {
  nlohmann::ordered_json animals = nlohmann::ordered_json::array();
  // at() throws on a face outside kAnimals, so no line is made for it.
  for (int f : r.faces) animals.push_back(kAnimals.at(size_t(f)));
  nlohmann::ordered_json line{{"v", kJournalVersion}, {"event", "round"},
                              {"time", time},         {"round", r.round},
                              {"seed", toHex(r.seed)}, {"player_seed", r.playerSeed},
                              {"faces", r.faces},     {"animals", animals}};
  if (r.abandoned) line["abandoned"] = true;
  // Anything but an object, null included, adds nothing.
  if (extra.is_object())
    for (const auto& [key, value] : extra.items())
      if (!line.contains(key) && key != "abandoned") line[key] = value;
  return line;
}

nlohmann::ordered_json joinLine(std::string_view time, std::string_view name, std::string_view commitment) {
  return {{"v", kJournalVersion}, {"event", "join"}, {"time", time}, {"name", name}, {"commitment", commitment}};
}

nlohmann::ordered_json leaveLine(std::string_view time, std::string_view commitment, std::string_view reason) {
  return {{"v", kJournalVersion}, {"event", "leave"}, {"time", time}, {"commitment", commitment}, {"reason", reason}};
}

}  // namespace baucua::fair
