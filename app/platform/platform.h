// Bau Cua app: what a platform port provides. Each port is one file that
// owns the process's entry point and its frame loop and hands the shell
// (app/shell/shell.h) the few things that differ between platforms:
//
//   desktop.cpp  the command line (the game, `--headless`, `verify`), a
//                window looped by the clock, the journal saved into the
//                Downloads folder. Needs SDL2 and a display.
//   web.cpp      a page's canvas looped by the browser's animation frames,
//                files kept in IndexedDB (web_storage), the journal offered
//                as a download (web_download). No exit, no command line.
//
// The headless runner (app/script/runner.h) is the third driver: no window
// and no sound, a fixed time step, for scripts and tests.
//
// A new port provides a main(), a loop that calls Shell::frame(dt) once a
// frame with the seconds since the last one, and a ShellPlatform: a
// capability it lacks is left at its default (no exit button, no save).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/texts/texts.h"

namespace baucua::app {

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
};

}  // namespace baucua::app
