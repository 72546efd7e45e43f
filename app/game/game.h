// Bau Cua app: the game as one object with one frame step, driven alike by
// the headless runner (a fixed time step), the desktop window (the clock)
// and the browser (its animation frames). A driver hands each frame its
// time step and the player's inputs, then draws, presents and acts on what
// the frame decided: go on, take the screenshot, or stop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/round_recorder.h"
#include "app/scenes/scenes.h"
#include "app/scenes/watch_view.h"
#include "app/script/script.h"
#include "bet_board/kept_table.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/world.h"
#include "fair/journal.h"

namespace baucua::app {

struct GameSetup {
  std::string scene;                // the first scene; must be in the scene list (isSceneName)
  Script script;                    // presses to play at their times
  std::optional<double> endTime;    // world seconds at which the run is done; none: until quit
  std::optional<double> dumpEvery;  // a dump every S world seconds (S > 0)
  bool finalDump = false;           // one dump when the run is done
  bool screenshot = false;          // the frame that reaches endTime asks for a screenshot
  // A handler's failure ends the run with status 1 (scripted and measured
  // runs); otherwise it goes to `errors` and play goes on.
  bool stopOnFailure = true;
  // The table the bet panel plays on; none: a fresh one kept nowhere. A
  // table read with stakes on it is checked against the journal first.
  std::shared_ptr<bets::KeptTable> table;
  // The journal of fair rounds (appended); empty: none. A journal that
  // cannot be written is told once to `warnings` and play goes on.
  std::string journal;
  std::function<void(std::string_view)> warnings;
  SceneOptions scenes;  // what the platform's scenes leave out
  // What a screen reader should say, in the players' language, once per
  // frame that has news: each open (its animals, then each player's gain
  // or loss on the board) and each close of the bowl. None: nothing said.
  std::function<void(std::string_view)> announce;
};

// What the player did since the last frame.
struct FrameInput {
  std::vector<engine::Key> keys;     // keys pressed, in order
  std::vector<std::string> presses;  // controls clicked or tapped, in order
  std::string text;                  // UTF-8 typed, for a name being edited
  // The whole text of a platform's own text box over the field being
  // edited: it replaces the field's draft before the frame's text and keys.
  std::optional<std::string> draft;
  void clear() {
    keys.clear();
    presses.clear();
    text.clear();
    draft.reset();
  }
};

// The field being edited (the player seed or a player's name): its
// rectangle as the world draws it and its draft.
struct TextField {
  engine::Vec3 centre;           // world units
  float width = 0, height = 0;   // world units
  std::string text;              // UTF-8
};

// What a frame decided.
struct Frame {
  bool screenshot = false;  // draw this frame, then save the screenshot
  bool stop = false;        // the run is over: exit with `status`
  int status = 0;           // 0 done; 1 a handler failed; 2 bad input (a script press with no button)
  std::string error;        // the one line for standard error when status != 0
};

class Game {
 public:
  // `output` takes each dump, one line of JSON without a newline. `errors`
  // takes a handler's failure when it does not end the run.
  Game(GameSetup setup, engine::RandomSource& random, engine::LogSink& log,
       std::function<void(std::string_view)> output = {}, std::function<void(std::string_view)> errors = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Loads the first scene. Returns the frame that would stop the run at
  // once: with endTime 0 there is nothing to play.
  Frame start();
  // One frame of `dt` seconds (dt > 0): script presses due by the end of
  // the frame and the player's inputs go in, the world advances, dumps
  // due by then go out.
  Frame step(double dt, const FrameInput& input);
  // The run is over: the final dump, if asked for.
  void finish();
  // Ends the table in play as leaving it does (its stakes go back, its
  // unopened round is journaled) and shows the menu; for a page that is
  // going away between frames. Nothing at the menu.
  void endTable();

  // Whether typing is wanted now (a player's name or the player seed is
  // being edited): the window then turns text input on.
  bool wantsText() const;
  // The field being edited, when wantsText().
  std::optional<TextField> textField() const;
  // No round is in play: a scene without a table (the menu), or a table
  // whose bowl is up and still with no stake down and no field being edited.
  bool calm() const;
  // The control a shake of the phone presses: the play button, while the
  // bowl is up and still, the check view is down and nothing is being
  // edited (it then closes and shakes the bowl); empty otherwise.
  std::string_view shakeControl() const;
  // Whether the screen is wider than tall: the scenes with a wide
  // arrangement take it (at once, or when the running animation ends) and
  // keep it across scene changes. Upright until told.
  void setLandscape(bool landscape);
  // The world area (centre and size, y up) where the watch view wants the
  // camera's picture; none when no watch view wants the camera.
  std::optional<WorldRect> cameraArea() const;
  // What the camera reported since the last frame, for the watch view;
  // dropped when none is up.
  void takeScans(const std::vector<ScanEvent>& events);

  // Whether the journal is being written.
  bool journalOn() const { return journal_.isOn(); }

  // The language the players read now (the menu may switch it).
  const texts::Language& language() const { return *language_; }

  engine::World& world() { return world_; }
  const engine::World& world() const { return world_; }

 private:
  bool queueScript(double frameEnd, Frame& frame);
  void queueInput(const FrameInput& input);
  void queueKeys(const FrameInput& input);
  bool timeUp() const;
  RoundEvents announcing(RoundEvents rounds);
  void announce();

  GameSetup setup_;
  fair::JournalWriter journal_;
  // Outlives the world: the world's end is its table's end, which the
  // recorder writes down.
  RoundRecorder recorder_;
  std::unique_ptr<engine::ContactHook> contacts_;  // outlives the world
  engine::World world_;
  std::function<void(std::string_view)> output_;
  std::function<void(std::string_view)> errors_;
  std::string failure_;
  const texts::Language* language_;
  std::string said_;  // what the frame has to announce
  size_t nextEvent_ = 0;
  bool landscape_ = false;
  bool everWide_ = false;  // upright-only runs (headless ones) never look for an arrangement
  double nextDump_ = 0;
};

}  // namespace baucua::app
