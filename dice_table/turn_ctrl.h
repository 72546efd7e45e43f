// Bau Cua: the turn controller of a game scene. It holds the three dice
// under the bowl, draws each new outcome at random, and runs the turn: one
// play button alternately opens the bowl (reveal) and closes it (shake).
// The turn's phases and its lock are TurnFlow's; this carries out what the
// flow asks for with the scene's objects, tweens, pictures and sounds.
#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dice_table/animals.h"
#include "dice_table/table_rounds.h"
#include "dice_table/turn_flow.h"
#include "engine/world.h"

namespace baucua {

class TurnCtrl : public engine::Behaviour {
 public:
  // ---- Set by the scene
  std::array<engine::ObjectId, 3> listDices{};       // the die images, positions 0..2
  std::array<engine::ObjectId, 3> listSaveResult{};  // the result-row cells
  std::array<engine::Picture, 6> diceIMG{};          // die pictures, animal position order
  std::array<engine::Picture, 6> saveResultIMG{};    // result-row pictures, same order
  engine::ObjectId bowl, disk, disks, openBtn, volBtn;
  // Where the lifted bowl rests while the bowl is open, from the plate's
  // centre (world units): wholly left of the view, not behind the back
  // button, for a plate in the middle of the upright view.
  engine::Vec3 bowlAside{-9.5f, 7, 1};
  engine::Picture shakeSpr, openSpr, volOnSpr, volOffSpr;
  engine::Clip openSound, closeSound;
  // Told the animal position (0..5, or -1 for a face no animal shows as) of
  // each result-row cell whenever capNhatNutLuuKetQua repaints the row.
  std::function<void(const std::array<int, 3>&)> onResultRow;
  // Told after each press of the play button that toggled the bowl: open
  // is the new state, animals the animal position (0..5, or -1) of each
  // die, which is the outcome the open reveals.
  std::function<void(bool open, const std::array<int, 3>& animals)> onBowl;
  // Where the fair rounds go (the journal); set before the scene starts.
  FairEvents fairEvents;
  // Told after each change the fair view shows: a draw, a reveal, a new
  // player seed, the check view opening or closing.
  std::function<void()> onFairChange;
  // A room at this table: the guests' reveals make the player seed of each
  // round locked at a close. Unset: no room.
  struct RoomHook {
    // True while the reveals of the locked round are still due: the dice
    // rattle on until it is false.
    std::function<bool()> waits;
    // The player seed of the round about to be drawn, nullopt for a round
    // without a room; told just before the draw.
    std::function<std::optional<std::string>()> seed;
    // What a round's journal line adds for the room (contributions,
    // missing), null for a round without one.
    std::function<nlohmann::json(int round)> members;
    // Where the room's joins and leaves go (the journal); set by the scene.
    std::function<void(std::string_view name, std::string_view commitment)> joined;
    std::function<void(std::string_view commitment, std::string_view reason)> left;
  } room;

  // ---- State
  engine::AudioId audioSource;  // the player attached by the latest toggle
  std::array<int, 3> diceResuls{0, 0, 0};   // the outcome: face index of each die
  std::array<int, 3> saveResults{0, 0, 0};  // the faces the result row shows at the next open
  bool checkOpen = false;                   // the check view is up
  std::unordered_map<std::string, int> mapDiceIndex;
  std::vector<engine::Picture> diceIMGTemp;        // slot f: die picture for face f
  std::vector<engine::Picture> saveResultIMGTemp;  // slot f: result picture for face f

  // The bowl is off the plate or on its way off.
  bool isOpen() const { return flow_.isOpen(); }
  // No animation holds the play button.
  bool isMovingDone() const { return flow_.isMovingDone(); }

  // The face index of each animal: animal position a shows as face a.
  static constexpr int BAU = 0, CUA = 1, TOM = 2, CA = 3, GA = 4, NAI = 5;

  // ---- Scene start: instance, mapDiceIndex, lookups, a new table and its first outcome
  void start() override;

  // ---- Bound to controls
  void playClick();
  void nhacClick();
  void quayLaiClick();
  // Opens the check view, or closes it when it is up.
  void checkClick();

  // ---- Fair rounds
  // The table of this scene; started by start(). Scene left: an unopened
  // round is revealed as abandoned.
  const fair::Table& fairTable() const { return rounds_.value().table(); }
  bool hasFairTable() const { return rounds_.has_value(); }
  // Sets the player seed of the next draws: the one way in, for the check
  // view's field and a script's seed line alike. It takes only while the
  // bowl is open (kSeedNeedsOpenBowl otherwise) and only text that
  // fair::playerSeedProblem passes, kept byte for byte, spaces included.
  // Returns "" when set, else why not; a refused seed leaves the one in force.
  std::string setPlayerSeed(std::string_view text);
  static constexpr const char* kSeedNeedsOpenBowl = "the player seed is set while the bowl is open";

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

 protected:
  TurnCtrl() = default;
  virtual void becomeInstance() = 0;
  virtual void showPanels(bool open) { (void)open; }

 private:
  // Feeds an input to the turn flow and carries out what it asks for.
  TurnStep advance(TurnInput input);
  void startOpen(const TurnStep& step);
  void startClose();
  void playToggleSound(engine::Clip clip);
  void fairChanged();
  TableRounds& rounds();

  TurnFlow flow_;
  std::optional<TableRounds> rounds_;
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
  static inline InstanceRef<Game2019Ctrl> instance;

  engine::ObjectId betCanvas, rsCanvas;

  const char* className() const override { return "Game2019Ctrl"; }

 protected:
  void becomeInstance() override { instance.set(*this); }
  void showPanels(bool open) override;
};

// The turn controller of scene "GamePlay".
class GamePlayCtrl final : public TurnCtrl {
 public:
  static inline InstanceRef<GamePlayCtrl> instance;

  const char* className() const override { return "GamePlayCtrl"; }

 protected:
  void becomeInstance() override { instance.set(*this); }
};

}  // namespace baucua
