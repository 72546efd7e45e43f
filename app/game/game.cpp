#include "app/game/game.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/bet_panel_layout.h"
#include "app/scenes/controls.h"
#include "app/scenes/decorations.h"
#include "app/script/excerpt.h"
#include "app/scenes/fair_view.h"
#include "app/scenes/room_screen.h"
#include "app/scenes/scenes.h"
#ifndef BAUCUA_NO_SCRIPTS
#include "app/script/dump.h"
#include "app/script/script_commands.h"
#endif
#include "bet_panel/bet_panel_ctrl.h"
#include "dice_table/turn_ctrl.h"
#include "bet_panel/money_text.h"
#include "engine/box2d/box2d_contacts.h"

namespace baucua::app {
namespace {

// Slack for comparing accumulated frame times with script and dump times.
constexpr double kTimeSlack = 1e-9;

// A script line's effect: empty, or what is wrong with it. A build without
// a command line (the browser's, BAUCUA_NO_SCRIPTS) is given no script,
// and leaves out the commands' and the dumps' code.
std::string runScriptLine(engine::World& w, const ScriptEvent& e) {
#ifdef BAUCUA_NO_SCRIPTS
  (void)w;
  return "unknown command \"" + excerpt(e.verb) + "\"";
#else
  const ScriptCommand* command = findScriptCommand(e.verb);
  return command ? command->apply(w, e) : "unknown command \"" + excerpt(e.verb) + "\"";
#endif
}

std::string dumpOf(const engine::World& w) {
#ifdef BAUCUA_NO_SCRIPTS
  (void)w;
  return {};
#else
  return dumpWorld(w);
#endif
}

fair::JournalWriter openJournal(const GameSetup& s) {
  if (s.journal.empty()) return {};
  return fair::JournalWriter(s.journal, [w = s.warnings](const std::string& line) {
    if (w) w("warning: " + line);
  });
}

GameSetup withTable(GameSetup s) {
  if (!s.table) s.table = std::make_shared<bets::KeptTable>(texts::seatNames(*s.scenes.language));
  return s;
}

// "Mở bát: Bầu, Cua, Cá." in `l`, the animals by their long names.
std::string saidOpen(const fair::Faces& faces, const texts::Language& l) {
  std::string animals;
  for (int face : faces) {
    if (!animals.empty()) animals += texts::text(texts::Text::SayAnimalsBetween, l);
    animals += texts::animalLongName(face, l);
  }
  return texts::format(texts::Text::SayOpened, {animals}, l);
}

// " Người chơi 1 +20; Người chơi 2 −10" after the open's line.
std::string saidPayouts(const bets::Settlement& s, const texts::Language& l) {
  std::string out;
  for (const bets::PlayerResult& p : s.players) {
    bets::Chips staked = 0;
    for (const bets::Stake& st : p.stakes) staked += st.amount;
    if (staked == 0) continue;  // a player who bet nothing this round
    out += out.empty() ? " " : texts::text(texts::Text::SayPayoutsBetween, l);
    out += texts::format(texts::Text::SayPayout, {p.name, signedText(p.delta)}, l);
  }
  return out;
}

}  // namespace

Game::Game(GameSetup setup, engine::RandomSource& random, engine::LogSink& log,
           std::function<void(std::string_view)> output, std::function<void(std::string_view)> errors)
    : setup_(withTable(std::move(setup))),
      journal_(openJournal(setup_)),
      recorder_(journal_, setup_.table, setup_.warnings),
      contacts_(engine::makeBox2dContacts()),
      world_(random, log),
      output_(std::move(output)),
      errors_(std::move(errors)),
      language_(setup_.scenes.language ? setup_.scenes.language : &texts::kVietnamese) {
  setup_.scenes.languageChosen = [this, kept = std::move(setup_.scenes.languageChosen)](const texts::Language& l) {
    language_ = &l;
    if (kept) kept(l);
  };
  world_.setContactHook(contacts_.get());
  world_.setErrorSink([this](std::string_view text) {
    if (setup_.stopOnFailure) {
      if (failure_.empty()) failure_ = text;
    } else if (errors_) {
      errors_(text);
    }
  });
  addScenes(world_, setup_.table, announcing(recorder_.events()), setup_.scenes);
  if (setup_.dumpEvery) nextDump_ = *setup_.dumpEvery;
}

Game::~Game() = default;

// The record's events, each open and each draw also told to announce():
// the open's animals and, on the bet board, each player's gain or loss.
RoundEvents Game::announcing(RoundEvents rounds) {
  rounds.drawn = [this] { said_ = texts::text(texts::Text::SayClosed, *language_); };
  rounds.said = [this](std::string_view words) { said_ = words; };
  rounds.opened = [this, opened = std::move(rounds.opened)](const RoundOpened& r) {
    if (!r.reveal.abandoned) {
      said_ = saidOpen(r.reveal.faces, *language_);
      if (r.settlement) said_ += saidPayouts(*r.settlement, *language_);
    }
    if (opened) opened(r);
  };
  return rounds;
}

void Game::announce() {
  if (said_.empty()) return;
  if (setup_.announce) setup_.announce(said_);
  said_.clear();
}

bool Game::timeUp() const { return setup_.endTime && world_.time() + kTimeSlack >= *setup_.endTime; }

void Game::setLandscape(bool landscape) {
  landscape_ = landscape;
  everWide_ |= landscape;
  if (everWide_) arrangeScene(world_, landscape_);
}

Frame Game::start() {
  world_.loadScene(setup_.scene);
  if (everWide_) arrangeScene(world_, landscape_);
  announce();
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

// A script line acts at the first frame whose time is at or after its own.
bool Game::queueScript(double frameEnd, Frame& frame) {
  const auto& events = setup_.script.events;
  for (; nextEvent_ < events.size() && events[nextEvent_].time <= frameEnd + kTimeSlack; ++nextEvent_) {
    const ScriptEvent& e = events[nextEvent_];
    std::string why = runScriptLine(world_, e);
    if (why.empty()) continue;
    frame.stop = true;
    frame.status = 2;
    frame.error = "script line " + std::to_string(e.line) + ": " + why;
    return false;
  }
  return true;
}

bool Game::wantsText() const {
  const BetPanelCtrl* p = betPanelOf(world_);
  return (p && p->editing()) || editingFairView(world_) || editingWatchView(world_) || roomScreenOf(world_, true);
}

std::optional<WorldRect> Game::cameraArea() const {
  if (const RoomScreen* r = roomScreenOf(world_); r && r->wantsCamera()) return r->cameraArea();
  const WatchView* v = watchViewOf(world_);
  if (!v || !v->wantsCamera()) return std::nullopt;
  return v->cameraArea();
}

void Game::takeScans(const std::vector<ScanEvent>& events) {
  if (RoomScreen* r = roomScreenOf(world_); r && r->wantsCamera()) {
    for (const ScanEvent& e : events) world_.guarded("scanning", [&] { r->take(e); });
    return;
  }
  WatchView* v = watchViewOf(world_);
  if (!v) return;
  for (const ScanEvent& e : events) world_.guarded("scanning", [&] { v->take(e); });
}

std::optional<TextField> Game::textField() const {
  const engine::Object* shown = nullptr;
  std::string text;
  if (const FairView* v = editingFairView(world_)) {
    shown = world_.get(v->field);
    text = v->draft;
  } else if (const RoomScreen* r = roomScreenOf(world_, true)) {
    shown = world_.get(r->editedField());
    text = r->draft;
  } else if (const BetPanelCtrl* p = betPanelOf(world_); p && p->editing()) {
    shown = world_.get(p->view.seats[size_t(p->editSeat())].tile);
    text = p->draft();
  }
  if (!shown) return std::nullopt;
  return TextField{shown->position, shown->width * std::abs(shown->scale.x), shown->height * std::abs(shown->scale.y),
                   std::move(text)};
}

namespace {

const TurnCtrl* turnOf(const engine::World& w) {
  const TurnCtrl* found = nullptr;
  w.forEachObject([&](engine::ObjectId id, const engine::Object&) {
    if (!found) found = w.behaviour<TurnCtrl>(id);
  });
  return found;
}

}  // namespace

bool Game::calm() const {
  const TurnCtrl* t = turnOf(world_);
  if (!t) return true;
  const BetPanelCtrl* p = betPanelOf(world_);
  return t->isOpen() && t->isMovingDone() && !(p && p->board().hasStakes()) && !wantsText();
}

std::string_view Game::shakeControl() const {
  const TurnCtrl* t = turnOf(world_);
  if (!t || !t->isOpen() || !t->isMovingDone() || t->checkOpen || wantsText()) return {};
  const engine::Object* button = world_.get(t->openBtn);
  return button && button->shown ? control::kPlay : std::string_view();
}

void Game::queueInput(const FrameInput& input) {
  if (!input.keys.empty() || !input.text.empty() || input.draft) queueKeys(input);  // most frames have none
  for (const std::string& c : input.presses) world_.queuePress(c);
}

// While a text field is being edited (the player seed, or a player's name)
// it takes the typed text and the keys, not the controls they are bound
// to. A frame's text goes in before its keys, so typing and then Backspace
// within one frame ends as typed.
void Game::queueKeys(const FrameInput& input) {
  if (FairView* field = editingFairView(world_)) {
    if (input.draft) field->replace(*input.draft);
    field->type(input.text);
    for (engine::Key key : input.keys) {
      if (key == engine::Key::Backspace) field->backspace();
      if (key == engine::Key::Enter || key == engine::Key::KeypadEnter) field->commit();
      if (key == engine::Key::Escape || key == engine::Key::Back) field->cancel();
    }
    return;
  }
  if (RoomScreen* field = roomScreenOf(world_, true)) {
    world_.guarded("typing", [&] {
      if (input.draft) field->replace(*input.draft);
      field->type(input.text);
      for (engine::Key key : input.keys) {
        if (key == engine::Key::Backspace) field->backspace();
        if (key == engine::Key::Enter || key == engine::Key::KeypadEnter) field->commit();
        if (key == engine::Key::Escape || key == engine::Key::Back) field->cancel();
      }
    });
    return;
  }
  if (WatchView* field = editingWatchView(world_)) {
    field->type(input.text);
    for (engine::Key key : input.keys) {
      if (key == engine::Key::Backspace) field->backspace();
      if (key == engine::Key::Enter || key == engine::Key::KeypadEnter) field->commit();
      if (key == engine::Key::Escape || key == engine::Key::Back) field->cancel();
    }
    return;
  }
  BetPanelCtrl* editor = betPanelOf(world_);
  if (editor && editor->editing() && input.draft) world_.guarded("typing", [&] { editor->replaceText(*input.draft); });
  if (editor && editor->editing() && !input.text.empty())
    world_.guarded("typing", [&] { editor->typeText(input.text); });
  for (engine::Key key : input.keys) {
    if (editor && editor->editing()) {
      world_.guarded("typing", [&] { editor->editKey(key); });
      continue;
    }
    if (const std::string_view c = world_.controlForKey(key); !c.empty()) world_.queuePress(c);
  }
}

Frame Game::step(double dt, const FrameInput& input) {
  Frame f;
  if (!queueScript(world_.time() + dt, f)) return f;
  queueInput(input);
  if (setup_.scenes.stillDecorations) stillDecorations(world_);
  world_.step(dt);
  if (setup_.scenes.stillDecorations) stillDecorations(world_);
  if (everWide_) arrangeScene(world_, landscape_);  // a scene just loaded, or a turn that waited for an animation
  announce();
  if (!failure_.empty()) {
    f.stop = true;
    f.status = 1;
    f.error = failure_;
    return f;
  }
  if (setup_.dumpEvery && world_.time() + kTimeSlack >= nextDump_) {
    if (output_) output_(dumpOf(world_));
    // The next multiple of the interval after now. An interval shorter than
    // a frame, or too short to move a sum of this size, dumps every frame.
    const double every = *setup_.dumpEvery;
    nextDump_ = std::max(nextDump_ + every, (std::floor((world_.time() + kTimeSlack) / every) + 1) * every);
  }
  if (world_.quitRequested()) {
    f.stop = true;
  } else if (timeUp()) {
    f.stop = true;
    f.screenshot = setup_.screenshot;
  }
  return f;
}

void Game::endTable() {
  if (world_.sceneName() != kMenuScene) world_.loadScene(kMenuScene);
}

void Game::finish() {
  if ((setup_.finalDump || setup_.dumpEvery) && output_) output_(dumpOf(world_));
}

}  // namespace baucua::app
