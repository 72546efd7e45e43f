// Bau Cua app: what a platform port provides. Each port is one file that
// owns the process's entry point and its frame loop and hands the shell
// (app/shell/shell.h) the few things that differ between platforms:
//
//   desktop.cpp  the command line (the game, `--headless`, `verify`), a
//                window looped by the clock, the journal saved into the
//                Downloads folder. Needs SDL2 and a display.
//   web.cpp      a page's canvas looped by the browser's animation frames,
//                files kept in IndexedDB (web_storage), the journal offered
//                as a download (web_download), the camera read for QR
//                codes (web_scan), the first scene's pictures made in the
//                page's workers (web_raster). No exit, no command line.
//
// The headless runner (app/script/runner.h) is the third driver: no window
// and no sound, a fixed time step, for scripts and tests.
//
// A new port provides a main(), a loop that calls Shell::frame(dt) once a
// frame with the seconds since the last one, and a ShellPlatform: a
// capability it lacks is left at its default (no exit button, no save, no
// camera).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game/room_wire.h"
#include "app/texts/texts.h"
#include "engine/sdl/svg_raster.h"

namespace baucua::app {

// Where the camera's picture shows: CSS pixels from the top left of the
// page (the canvas covers the page), width and height above 0.
struct ScanRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// What the camera reported: a QR code's text, or why it cannot scan.
struct ScanEvent {
  enum class Kind {
    Text,         // `text` holds a code's content, UTF-8, as encoded
    Denied,       // the player (or the browser's settings) refused the camera
    NoCamera,     // the device has no camera
    Insecure,     // the page is not on https (or localhost): no camera at all
    Busy,         // another app holds the camera
    Unavailable,  // this platform cannot scan: the player pastes the text instead
    Failed,       // anything else; `text` says what, for the log
  };
  Kind kind = Kind::Text;
  std::string text;
};

// A camera that reads QR codes (app/platform/scan_events.h has the words
// for each error). start(rect) asks for the camera and shows its picture
// in `rect` (called again while scanning, it only moves the picture);
// stop() releases the camera; poll() hands over what came since its last
// call, oldest first, and is meant to be called once a frame. Each distinct
// text comes once per start. Absent (no start): the platform has no camera.
struct Scanner {
  std::function<void(const ScanRect& rect)> start;
  std::function<void()> stop;
  std::function<std::vector<ScanEvent>()> poll;
  explicit operator bool() const { return bool(start) && bool(stop) && bool(poll); }
};

// A text box of the platform's own laid over the field being edited, so
// that a phone shows its keyboard and an input method's text arrives whole.
struct TextBox {
  float x = 0, y = 0, width = 0, height = 0;  // the field: pixels of the output, from its top left
  std::string text;                           // the draft as editing starts (UTF-8)
};

// What the player did in the box: Enter keeps its whole text; Escape or a
// tap elsewhere gives up.
struct TextBoxAnswer {
  bool keep = false;
  std::string text;  // UTF-8, when kept
};

// A shown control where the output draws it, for a layer of buttons that
// a screen reader reads over the picture.
struct ControlPlace {
  std::string control;  // what a press of it presses
  std::string words;    // what a screen reader reads, in the players' language
  float left = 0, top = 0, width = 0, height = 0;  // output pixels, y down
  friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

struct ShellPlatform {
  // False in a web page, which cannot end itself: the menu has no exit button.
  bool canQuit = true;
  // The background drawn, shaded, out to the edges of a screen or window
  // of another shape than the world's; off: the letterbox is a plain colour.
  bool fillEdges = true;
  // The output keeps what was drawn on it until drawn over (a page's canvas
  // that keeps its drawing buffer): a frame draws only what changed,
  // straight onto it. Off: the frame is kept in a texture and copied out.
  bool outputKept = false;
  // The wanderers and ornaments stand still: the player asked the system
  // for reduced motion.
  bool stillDecorations = false;
  // Saves the journal file at `journal` where the player can take it, as
  // the file of the table with code `tableCode`; returns the line the check
  // view shows. None: the check view has no save button.
  std::function<std::string(const std::string& journal, const std::string& tableCode,
                            const texts::Language& language)>
      saveJournal;
  // Told what a screen reader should say (Game's announce). None: nothing.
  std::function<void(std::string_view)> announce;
  // Told the shown controls, lowest first (a later one lies over an
  // earlier one), and the players' language ("vi"), whenever either
  // changed. None: nobody asks.
  std::function<void(const std::vector<ControlPlace>& places, std::string_view language)> controlsChanged;
  // The camera, for the watch view: the web page's (app/platform/web_scan.h);
  // the desktop's says it has none (unavailableScanner()).
  Scanner scanner;
  // Lays the text box over the field as editing starts, and again when the
  // field moves (a turned screen). None: typing comes through the window's
  // own text input, key by key (the desktop).
  std::function<void(const TextBox&)> showTextBox;
  // Takes the box away: the game ended the editing.
  std::function<void()> hideTextBox;
  // The answer given in the box since the last call, if any.
  std::function<std::optional<TextBoxAnswer>()> takeTextBox;
  // A short vibration of `milliseconds`, as the dice rattle and as the
  // bowl lifts, while the sound is on. None: the platform cannot vibrate.
  std::function<void(int milliseconds)> vibrate;
  // Whether the player shook the device since the last call: a shake is
  // the play button while the bowl is up (it closes and shakes the bowl).
  std::function<bool()> takeShake;
  // Told, on the first frame and whenever it changes, whether no round is
  // in play (Game::calm): the page offers a new version only then.
  std::function<void(bool calm)> calmChanged;
  // Makes a new set of wires to other phones for a room (app/game/room_wire.h):
  // called once as a room opens (host) or a guest starts to join. None, or
  // a nullptr from it: this platform has no wires (the desktop), and the
  // room's buttons say that rooms are played in the browser version.
  std::function<std::unique_ptr<RoomWire>()> roomWire;
  // Rasterises the first scene's pictures away from this thread (a page's
  // workers), as SceneRenderer::setOffload says; the first frame waits for
  // them (Shell::waiting). None: threads of this process do it, or the
  // first frame itself where there are none.
  std::function<void(std::vector<engine::sdl::RasterJob> jobs,
                     std::function<void(std::vector<engine::sdl::RasterJob> jobs)> done)>
      rasterElsewhere;
  // The output's size in pixels before the window opens, where the window's
  // default size is not it (a page's canvas, sized by the page). None: that
  // size, or the one asked for on the command line.
  std::function<std::pair<int, int>()> firstOutputPixels;
};

}  // namespace baucua::app
