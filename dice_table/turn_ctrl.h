// Bau Cua: the turn controller of a game scene. It holds the three dice
// under the bowl, draws each new outcome at random, and runs the turn: one
// play button alternately opens the bowl (reveal) and closes it (shake).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dice_table/animals.h"
#include "engine/world.h"
#include "fair/table.h"

namespace baucua {

// The face index under which each animal is shown. Outcomes never read it;
// only the pictures depend on it.
struct FaceOrder {
  int BAU, CUA, TOM, CA, GA, NAI;
};

// Where a table's fair rounds go beyond the screen (the journal): the start
// of each chain, each revealed round, and the table's end.
struct FairEvents {
  std::function<void(std::string_view scene, std::string_view commitment)> chainStarted;
  // The open of a round; also a round drawn over by a later draw, abandoned.
  std::function<void(const fair::Reveal&)> revealed;
  // The table ended (its scene was left or the game stopped), with the
  // round drawn and never opened, revealed as abandoned, if there was one.
  std::function<void(const fair::Reveal* unopened)> ended;
};

class TurnCtrl : public engine::Behaviour {
 public:
  // ---- Set by the scene
  std::array<engine::ObjectId, 3> listDices{};       // the die images, positions 0..2
  std::array<engine::ObjectId, 3> listSaveResult{};  // the result-row cells
  std::array<engine::Picture, 6> diceIMG{};          // die pictures, animal position order
  std::array<engine::Picture, 6> saveResultIMG{};    // result-row pictures, same order
  engine::ObjectId bowl, disk, disks, openBtn, volBtn;
  engine::Picture shakeSpr, openSpr, volOnSpr, volOffSpr;
  engine::Clip openSound, closeSound;
  // Told the animal position (0..5, or -1 for a face no animal shows as) of
  // each result-row cell whenever capNhatNutLuuKetQua repaints the row.
  std::function<void(const std::array<int, 3>&)> onResultRow;
  // Told after each press of the play button that toggled the bowl: open
  // is the new state, animals the animal position (0..5, or -1) of each
  // die, which is the outcome the open reveals.
  std::function<void(bool open, const std::array<int, 3>& animals)> onBowl;
  FairEvents fairEvents;
  // Told after each change the fair view shows: a draw, a reveal, a new
  // player seed, the check view opening or closing.
  std::function<void()> onFairChange;

  // ---- State
  engine::AudioId audioSource;  // the player attached by the latest toggle
  std::array<int, 3> diceResuls{0, 0, 0};   // the outcome: face index of each die
  std::array<int, 3> saveResults{0, 0, 0};  // the faces the result row shows at the next open
  bool isOpen = false;
  bool isMovingDone = true;  // false while a toggle's animation holds the lock
  bool checkOpen = false;    // the check view is up
  std::unordered_map<std::string, int> mapDiceIndex;
  std::vector<engine::Picture> diceIMGTemp;        // slot f: die picture for face f
  std::vector<engine::Picture> saveResultIMGTemp;  // slot f: result picture for face f

  // ---- Scene start: instance, mapDiceIndex, lookups, a new table and its first outcome
  void start() override;
  // Scene left: the table ends (fairEvents.ended), revealing an unopened
  // round as abandoned.
  ~TurnCtrl() override;

  // ---- Bound to controls
  void playClick();
  void nhacClick();
  void quayLaiClick();
  // Opens the check view, or closes it when it is up.
  void checkClick();

  // ---- Fair rounds
  // The table of this scene; started by start().
  const fair::Table& fairTable() const { return table_.value(); }
  bool hasFairTable() const { return table_.has_value(); }
  // Sets the player seed of the next draws: "" when set, else why not.
  std::string setPlayerSeed(std::string_view text);

  // Toggles the bowl; false when ignored because an animation runs.
  bool playNow();
  // The shake jiggle after a close; draws the next outcome when it ends.
  void xocBat();

  // ---- Outcome
  void diceShake();
  void randomShake();
  // Sets die i (0..2) to face rs (0..5); throws std::out_of_range otherwise,
  // before anything changes.
  void updateDices(int i, int rs);

  // ---- Face mapping and display
  void fillMapDiceIndex();
  void rollDices();
  void capNhatNutLuuKetQua();
  void moBat();
  // The animal position of each face index (0..5), -1 for a face no animal
  // shows as.
  std::array<int, 3> animalsOf(const std::array<int, 3>& faces) const;

  // The two slide and jiggle durations, seconds.
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kJiggleStepSeconds = 0.05f;

 protected:
  TurnCtrl() = default;
  virtual FaceOrder faceOrder() const = 0;
  virtual void becomeInstance() = 0;
  virtual void showPanels(bool open) { (void)open; }

 private:
  void playToggleSound(engine::Clip clip);
  void fairChanged();

  std::optional<fair::Table> table_;
};

// A class-wide reference to the controller of the running scene. It is a
// handle, so once that scene is gone it resolves to nullptr instead of a
// destroyed controller.
template <class T>
class InstanceRef {
 public:
  void set(T& c) {
    world_ = &c.world();
    object_ = c.object();
    alive_ = c.world().aliveToken();
  }
  T* get() const { return alive_.expired() ? nullptr : world_->template behaviour<T>(object_); }

 private:
  engine::World* world_ = nullptr;
  engine::ObjectId object_;
  std::weak_ptr<const void> alive_;
};

// The turn controller of scene "20192020": it also swaps the bet panel and
// the result panel.
class Game2019Ctrl final : public TurnCtrl {
 public:
  static constexpr int BAU = 0, CUA = 1, TOM = 2, CA = 3, GA = 4, NAI = 5;
  static inline InstanceRef<Game2019Ctrl> instance;
  static Game2019Ctrl* getInstance() { return instance.get(); }

  engine::ObjectId betCanvas, rsCanvas;

  const char* className() const override { return "Game2019Ctrl"; }

 protected:
  FaceOrder faceOrder() const override { return {BAU, CUA, TOM, CA, GA, NAI}; }
  void becomeInstance() override { instance.set(*this); }
  void showPanels(bool open) override;
};

// The turn controller of scene "GamePlay".
class GamePlayCtrl final : public TurnCtrl {
 public:
  static constexpr int BAU = 0, CUA = 1, TOM = 2, CA = 3, GA = 4, NAI = 5;
  static inline InstanceRef<GamePlayCtrl> instance;
  static GamePlayCtrl* getInstance() { return instance.get(); }

  const char* className() const override { return "GamePlayCtrl"; }

 protected:
  FaceOrder faceOrder() const override { return {BAU, CUA, TOM, CA, GA, NAI}; }
  void becomeInstance() override { instance.set(*this); }
};

}  // namespace baucua
