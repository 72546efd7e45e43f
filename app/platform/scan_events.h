// Bau Cua app: what the camera reports, in the shape the game polls
// (platform.h's Scanner), with no platform code: the queue a port fills
// from its camera, the reading of the page's reports, the line the watch
// view shows for each error, and the scanner of a platform with no camera.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/platform/platform.h"

namespace baucua::app {

// Events waiting for the game's next poll, oldest first. Holds at most
// kMaxQueued: past that a new event is dropped (a game that polls every
// frame never gets near it), so memory stays bounded if nobody polls.
class ScanQueue {
 public:
  static constexpr std::size_t kMaxQueued = 64;
  void push(ScanEvent event);
  // Everything queued, oldest first; the queue is empty after it.
  std::vector<ScanEvent> take();

 private:
  std::vector<ScanEvent> events_;
};

// The kind a page's report names: "text", "denied", "no-camera",
// "insecure", "busy", "unavailable", "failed"; Failed for any other name.
ScanEvent::Kind scanKind(std::string_view name);

// A report as the page writes it: the kind's name, a line feed, then the
// text (the code's content, or what failed). No line feed: a Failed event
// holding the whole report.
ScanEvent parseScanReport(std::string_view report);

// What the watch view tells the player for an error kind: what went wrong
// and what to do (in Vietnamese). "" for Text.
std::string scanAdvice(ScanEvent::Kind kind);

// The scanner of a platform without a camera: start() reports Unavailable
// once (the watch view then takes pasted text); stop() does nothing.
Scanner unavailableScanner();

}  // namespace baucua::app
