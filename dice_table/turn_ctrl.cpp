#include "dice_table/turn_ctrl.h"

#include <stdexcept>

#include "menu/sound_toggle.h"

namespace baucua {

using engine::Vec3;

// Face f of a fair round shows animal f: the journal's names are the table's.
static_assert([] {
  for (size_t a = 0; a < kAnimals.size(); ++a)
    if (std::string_view(fair::kAnimals[a]) != kAnimals[a].key) return false;
  return fair::kAnimals.size() == kAnimals.size();
}());

// The two slide durations and the jiggle's step, seconds.
constexpr float kSlideSeconds = 0.5f;
constexpr float kJiggleStepSeconds = 0.05f;

void TurnCtrl::start() {
  becomeInstance();
  fillMapDiceIndex();
  rollDices();
  rounds_.emplace(world().random(), world().sceneName(), fairEvents);
  rounds_->start();
  if (flow_.start().draw) diceShake();
}

// ---- Outcome

void TurnCtrl::diceShake() { randomShake(); }

// The outcome is the fair table's next round: fixed by the commitment shown
// since the table started, hidden until the open reveals its seed.
void TurnCtrl::randomShake() {
  if (room.seed)
    if (const auto p = room.seed()) rounds().setPlayerSeed(*p);
  const fair::Faces faces = rounds().draw();
  for (int i = 0; i < 3; ++i) {
    const int v = faces[size_t(i)];
    world().log(std::to_string(v));
    updateDices(i, v);
    saveResults[size_t(i)] = v;
  }
  fairChanged();
}

void TurnCtrl::updateDices(int i, int rs) {
  const engine::Picture face = diceIMGTemp.at(size_t(rs));  // throws before any change
  world().setPicture(listDices.at(size_t(i)), face);
  diceResuls[size_t(i)] = rs;
}

// ---- Face mapping and display

void TurnCtrl::fillMapDiceIndex() {
  constexpr std::array<int, 6> values{BAU, CUA, TOM, CA, GA, NAI};
  for (size_t a = 0; a < 6; ++a) mapDiceIndex[std::to_string(a)] = values[a];
  for (size_t a = 0; a < 6; ++a) mapDiceIndex[kAnimals[a].key] = values[a];
}

void TurnCtrl::rollDices() {
  auto build = [&](const std::array<engine::Picture, 6>& pictures) {
    std::vector<engine::Picture> lookup(6);
    for (size_t a = 0; a < 6; ++a) {
      const int f = mapDiceIndex.at(std::to_string(a));
      if (f < 0 || f > 5) throw std::out_of_range("face order value " + std::to_string(f) + " is outside 0..5");
      lookup[size_t(f)] = pictures[a];
    }
    return lookup;
  };
  diceIMGTemp = build(diceIMG);
  saveResultIMGTemp = build(saveResultIMG);
}

void TurnCtrl::capNhatNutLuuKetQua() {
  for (size_t i = 0; i < 3; ++i) world().setPicture(listSaveResult[i], saveResultIMGTemp.at(size_t(saveResults[i])));
  if (onResultRow) onResultRow(animalsOf(saveResults));
}

std::array<int, 3> TurnCtrl::animalsOf(const std::array<int, 3>& faces) const {
  std::array<int, 3> animals{-1, -1, -1};
  for (size_t i = 0; i < 3; ++i)
    for (size_t a = 0; a < kAnimals.size(); ++a)
      if (mapDiceIndex.at(std::to_string(a)) == faces[i]) animals[i] = int(a);
  return animals;
}

void TurnCtrl::moBat() {
  for (int i = 0; i < 3; ++i) {
    const int f = diceResuls[size_t(i)];
    world().log("kq " + std::to_string(i) + " = " + std::to_string(f));
    world().setPicture(listDices[size_t(i)], diceIMGTemp.at(size_t(f)));
  }
}

// ---- Turn flow

// The check view covers the table: the table waits until it is closed.
void TurnCtrl::playClick() {
  if (checkOpen) return;
  if (playNow() && onBowl) onBowl(isOpen(), animalsOf(diceResuls));
}

bool TurnCtrl::playNow() {
  try {
    return advance(TurnInput::Press).taken;
  } catch (...) {
    // No animation was started, so none will give the lock back: give it
    // back here, or the play button would stay dead for the rest of the scene.
    flow_.settle();
    throw;
  }
}

TurnStep TurnCtrl::advance(TurnInput input) {
  const TurnStep step = flow_.on(input);
  if (!step.taken) return step;
  switch (flow_.phase()) {
    case TurnPhase::Opening: startOpen(step); break;
    case TurnPhase::Closing: startClose(); break;
    case TurnPhase::Shaking: xocBat(); break;
    case TurnPhase::Open:
    case TurnPhase::Closed: break;
  }
  if (step.draw) diceShake();
  return step;
}

// The row and the dice show the outcome at the press, before the bowl moves.
void TurnCtrl::startOpen(const TurnStep& step) {
  engine::World& w = world();
  const Vec3 p = w.at(disk).position;
  const Vec3 openTarget{p.x + 7, p.y + 7, 1};
  const Vec3 viTriBanDau{p.x + bowlAside.x, p.y + bowlAside.y, bowlAside.z};
  const engine::ObjectId self = object();
  showPanels(true);
  if (step.reveal) rounds().reveal();
  fairChanged();
  playToggleSound(openSound);
  w.setPicture(openBtn, shakeSpr);
  capNhatNutLuuKetQua();
  moBat();
  w.tweens().moveTo(bowl, openTarget, kSlideSeconds, [&w, self, viTriBanDau] {
    auto* c = w.behaviour<TurnCtrl>(self);
    if (!c) return;
    w.at(c->bowl).position = viTriBanDau;
    c->advance(TurnInput::OpenSlideEnded);
  });
}

void TurnCtrl::startClose() {
  engine::World& w = world();
  const engine::ObjectId self = object();
  showPanels(false);
  playToggleSound(closeSound);
  w.setPicture(openBtn, openSpr);
  w.tweens().moveTo(bowl, w.at(disk).position, kSlideSeconds, [&w, self] {
    if (auto* c = w.behaviour<TurnCtrl>(self)) c->advance(TurnInput::CloseSlideEnded);
  });
}

void TurnCtrl::xocBat() {
  engine::World& w = world();
  const Vec3 d = w.at(disks).position;
  const engine::ObjectId self = object();
  w.tweens().sequence(disks, {{{d.x + 0.1f, d.y - 0.1f, d.z}, kJiggleStepSeconds}, {d, kJiggleStepSeconds}}, [&w, self] {
    auto* c = w.behaviour<TurnCtrl>(self);
    if (!c) return;
    if (c->room.waits && c->room.waits()) return c->xocBat();  // a room's reveals are still due
    c->advance(TurnInput::JiggleEnded);
  });
}

void TurnCtrl::playToggleSound(engine::Clip clip) {
  engine::Audio& a = world().audio();
  audioSource = a.attach(object());
  a.setClip(audioSource, clip);
  a.setIgnorePause(audioSource, true);
  a.play(audioSource);
}

void TurnCtrl::nhacClick() { toggleSoundPause(world(), volBtn, volOnSpr, volOffSpr); }

// Back closes the check view first.
void TurnCtrl::quayLaiClick() {
  if (checkOpen) return checkClick();
  world().loadScene("MenuScene");
}

void TurnCtrl::checkClick() {
  checkOpen = !checkOpen;
  fairChanged();
}

std::string TurnCtrl::setPlayerSeed(std::string_view text) {
  if (!rounds_) return "the table has not started";
  if (!isOpen()) return kSeedNeedsOpenBowl;
  std::string why = rounds_->setPlayerSeed(text);
  if (why.empty()) fairChanged();
  return why;
}

TableRounds& TurnCtrl::rounds() {
  if (!rounds_) rounds_.emplace(world().random(), world().sceneName(), fairEvents);
  return *rounds_;
}

void TurnCtrl::fairChanged() {
  if (onFairChange) onFairChange();
}

void Game2019Ctrl::showPanels(bool open) {
  engine::World& w = world();
  if (open) {
    w.at(betCanvas).shown = true;
    w.at(rsCanvas).shown = false;
  } else {
    w.at(betCanvas).shown = false;
    w.at(rsCanvas).shown = true;
  }
}

}  // namespace baucua
