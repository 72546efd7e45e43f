// Bau Cua app: the watch view, where a phone checks a table it watches.
// The camera (or pasted text) hands it QR texts; fair::Watch checks them
// with the same code as `verify`. It shows what the last text did, the
// table's code and whole commitment, the latest rounds with their verdicts
// (verified green, an alarm red with its reasons, not scanned grey), the
// animals' and dice's counts with the spread's verdict, and a paste field.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/platform/platform.h"
#include "app/texts/texts.h"
#include "engine/world.h"
#include "fair/watch.h"

namespace baucua::app {

// A rectangle of the world (y up): its centre and size, world units.
struct WorldRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class WatchView final : public engine::Behaviour {
 public:
  static constexpr size_t kRows = 8;  // the latest rounds listed
  // The longest text the paste field holds (a round's text is under 300).
  static constexpr size_t kMaxPaste = 1024;

  const char* className() const override { return "WatchView"; }

  fair::Watch watch;
  // Keeps the watch after each change: "" done, else what failed and what
  // to do. None: kept nowhere.
  std::function<std::string(const fair::Watch&)> save;
  const texts::Language* language = &texts::kVietnamese;  // never null

  engine::ObjectId camera, field, fieldText, tableLine;
  // What the camera does (or what to do without it), and what the last
  // text did: each on up to two lines.
  std::array<engine::ObjectId, 2> cameraLines{}, lastLines{};
  std::string cameraText;
  std::array<engine::ObjectId, 2> commitment{};
  std::array<engine::ObjectId, kRows> rows{};
  engine::ObjectId counts, expected, spread;
  std::array<engine::ObjectId, 3> dice{};

  // The camera is wanted while the platform has not said it cannot scan.
  bool cameraWanted = true;
  bool editing = false;
  std::string draft;
  std::string lastText;  // what the last fed text did, for the dump too
  bool lastAlarm = false;  // the last fed text was a round with an alarm

  // The area the camera's picture shows in, while the camera is wanted.
  bool wantsCamera() const { return cameraWanted; }
  WorldRect cameraArea() const;

  // What the camera reported: a text is fed, an error shows its advice
  // and leaves the paste field to the player.
  void take(const ScanEvent& e);
  // Feeds a scanned or pasted text (surrounding spaces and line ends
  // dropped), shows what it did and keeps the watch.
  fair::Watch::Fed feed(std::string_view text);

  void refresh();
  // The paste field: pressing it starts editing; Enter feeds the draft
  // (and keeps editing, for the next), Escape stops.
  void fieldPressed();
  void type(std::string_view utf8);
  void backspace();
  void commit();
  void cancel();

 private:
  void refreshRows(const fair::WatchedTable& t);
  std::string fedLine(const fair::Watch::Fed& f) const;
};

// The words of a scan's alarms: "cam kết lạ; ..."; past the first `most`
// reasons, WatchAlarmsMore stands for the rest.
std::string alarmWords(const fair::Scan& s, const texts::Language& language = texts::kVietnamese,
                       size_t most = size_t(-1));

// The watch view of the active scene while its paste field is edited.
WatchView* editingWatchView(engine::World& w);
const WatchView* editingWatchView(const engine::World& w);
// The watch view of the active scene, if it has one.
WatchView* watchViewOf(engine::World& w);
const WatchView* watchViewOf(const engine::World& w);

}  // namespace baucua::app
