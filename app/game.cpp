#include "app/game.h"

#include <sstream>

#include "app/bet_panel_layout.h"
#include "app/controls.h"
#include "app/dump.h"
#include "app/scenes.h"
#include "bet_panel/bet_panel_ctrl.h"
#include "engine/box2d/box2d_contacts.h"

namespace baucua::app {
namespace {

// Slack for comparing accumulated frame times with script and dump times.
constexpr double kTimeSlack = 1e-9;

}  // namespace

Game::Game(GameSetup setup, engine::RandomSource& random, engine::LogSink& log,
           std::function<void(std::string_view)> output, std::function<void(std::string_view)> errors)
    : setup_(std::move(setup)),
      contacts_(engine::makeBox2dContacts()),
      world_(random, log),
      output_(std::move(output)),
      errors_(std::move(errors)) {
  world_.setContactHook(contacts_.get());
  world_.setErrorSink([this](std::string_view text) {
    if (setup_.stopOnFailure) {
      if (failure_.empty()) failure_ = text;
    } else if (errors_) {
      errors_(text);
    }
  });
  addScenes(world_, setup_.table);
  if (setup_.dumpEvery) nextDump_ = *setup_.dumpEvery;
}

Game::~Game() = default;

bool Game::timeUp() const { return setup_.endTime && world_.time() + kTimeSlack >= *setup_.endTime; }

Frame Game::start() {
  world_.loadScene(setup_.scene);
  Frame f;
  if (!failure_.empty()) {
    f.stop = true;
    f.status = 1;
    f.error = failure_;
  } else if (timeUp()) {
    f.stop = true;
  }
  return f;
}

// A scripted press goes in at the first frame whose time is at or after it.
bool Game::queueScript(double frameEnd, Frame& frame) {
  const auto& events = setup_.script.events;
  for (; nextEvent_ < events.size() && events[nextEvent_].time <= frameEnd + kTimeSlack; ++nextEvent_) {
    const ScriptEvent& e = events[nextEvent_];
    if (e.board) {
      if (!applyBoardLine(e, frame)) return false;
      continue;
    }
    if (world_.queuePress(e.button)) continue;
    std::ostringstream line;
    line << "script line " << e.line << ": no button \"" << e.button << "\" in scene \"" << world_.sceneName()
         << "\" at " << e.time << " s; its buttons are " << control::namesInScene(world_);
    frame.stop = true;
    frame.status = 2;
    frame.error = line.str();
    return false;
  }
  return true;
}

// A board line acts at once, before the presses of its frame; a change
// the board refuses (a stake above the balance, a locked board) is play,
// not an error.
bool Game::applyBoardLine(const ScriptEvent& e, Frame& frame) {
  BetPanelCtrl* p = betPanelOf(world_);
  if (!p) {
    std::ostringstream line;
    line << "script line " << e.line << ": no bet board in scene \"" << world_.sceneName() << "\" at " << e.time
         << " s; the board is in scene \"" << kScene2019 << "\"";
    frame.stop = true;
    frame.status = 2;
    frame.error = line.str();
    return false;
  }
  const BoardAction& a = *e.board;
  world_.guarded("script", [&] {
    switch (a.kind) {
      case BoardAction::Kind::Players: p->setPlayerCount(a.player); break;
      case BoardAction::Kind::Bet: p->stakeFor(a.player, a.animal, a.amount); break;
      case BoardAction::Kind::Undo: p->undoFor(a.player); break;
      case BoardAction::Kind::Clear: p->clearFor(a.player); break;
      case BoardAction::Kind::Rebet: p->rebet(); break;
      case BoardAction::Kind::TopUp: p->topUpFor(a.player); break;
    }
  });
  return true;
}

bool Game::wantsText() const {
  const BetPanelCtrl* p = betPanelOf(world_);
  return p && p->editing();
}

// While a name is being edited, keys and text go to it, not to the
// controls they are bound to. A frame's text goes in before its keys, so
// typing and then Backspace within one frame ends as typed.
void Game::queueInput(const FrameInput& input) {
  BetPanelCtrl* editor = betPanelOf(world_);
  if (editor && !editor->editing()) editor = nullptr;
  if (editor && !input.text.empty()) world_.guarded("typing", [&] { editor->typeText(input.text); });
  for (engine::Key key : input.keys) {
    if (editor && editor->editing()) {
      world_.guarded("typing", [&] { editor->editKey(key); });
      continue;
    }
    if (const std::string_view c = world_.controlForKey(key); !c.empty()) world_.queuePress(c);
  }
  for (const std::string& c : input.presses) world_.queuePress(c);
}

Frame Game::step(double dt, const FrameInput& input) {
  Frame f;
  if (!queueScript(world_.time() + dt, f)) return f;
  queueInput(input);
  world_.step(dt);
  if (!failure_.empty()) {
    f.stop = true;
    f.status = 1;
    f.error = failure_;
    return f;
  }
  if (setup_.dumpEvery && world_.time() + kTimeSlack >= nextDump_) {
    if (output_) output_(dumpWorld(world_));
    while (nextDump_ <= world_.time() + kTimeSlack) nextDump_ += *setup_.dumpEvery;
  }
  if (world_.quitRequested()) {
    f.stop = true;
  } else if (timeUp()) {
    f.stop = true;
    f.screenshot = setup_.screenshot;
  }
  return f;
}

void Game::finish() {
  if ((setup_.finalDump || setup_.dumpEvery) && output_) output_(dumpWorld(world_));
}

}  // namespace baucua::app
