// Bau Cua engine: tweens that move objects to absolute positions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/slot_pool.h"
#include "engine/types.h"

namespace engine {

class World;
struct Object;

// One move of a sequence: to `target` over `seconds`.
struct Move {
  Vec3 target;
  float seconds = 0;
};

// Moves run with linear easing. A tween starts from wherever its object is
// when the tween (or, in a sequence, the move) begins. It advances from the
// frame after the one that made it, so a 0.5 s move made at time t completes
// in the first frame whose time is t + 0.5. Time left over when one move of a
// sequence ends carries into the next, and likewise from a tween into the
// tweens its completion callback starts: those advance at once, in the same
// frame, by the time left over, so a chain of moves keeps its length however
// coarse the frames (up to kMaxChain tweens deep a frame; deeper ones wait
// for the next frame). The completion callback runs from the frame step,
// never inside the call that began the tween. A tween whose object has gone
// ends without calling back.
class Tweens {
 public:
  static constexpr size_t kMaxMoves = 4;
  // How deep tweens started by completions chain within one frame, so that a
  // loop of zero-second moves cannot hang a frame.
  static constexpr size_t kMaxChain = 16;

  TweenId moveTo(ObjectId object, Vec3 target, float seconds, std::function<void()> done = {});
  // Throws std::invalid_argument for an empty sequence or more than kMaxMoves.
  TweenId sequence(ObjectId object, std::initializer_list<Move> moves, std::function<void()> done = {});

  // Not yet completed, killed or ended with its object.
  bool isRunning(TweenId id) const { return pool_.isAlive(id); }
  void kill(TweenId id) { pool_.erase(id); }
  size_t running() const { return pool_.size(); }

  // Called by World::step with the frame number and time step.
  void step(World& world, double dt, uint64_t frame);

 private:
  struct Tween {
    ObjectId object;
    std::array<Move, kMaxMoves> moves{};
    uint8_t count = 0, current = 0;
    bool fromSet = false;
    Vec3 from;
    double elapsed = 0;
    uint64_t createdFrame = 0;
    std::function<void()> done;
  };

  TweenId make(ObjectId object, const Move* moves, size_t count, std::function<void()> done);
  // Advances a tween by `seconds`; on its end frees it and calls back.
  void advance(World& world, TweenId id, double seconds);
  // Moves the object along the tween; the seconds left over when the last
  // move ended, or a negative number while a move is still under way.
  static double run(Tween& t, Object& o, double seconds);
  void complete(World& world, const std::function<void()>& done, double left);

  World* world_ = nullptr;
  SlotPool<TweenId, Tween> pool_;
  // Tweens made by the completion callbacks now running, which take the
  // rest of the frame; one callback's share follows its caller's.
  std::vector<TweenId> chained_;
  size_t chainDepth_ = 0;

  friend class World;
};

}  // namespace engine
