#include "engine/tweens.h"

#include <stdexcept>

#include "engine/world.h"

namespace engine {
namespace {
// Durations are floats and frame times doubles: a move is done when it is
// within a microsecond of its end, so 0.05 s takes three 1/60 s frames.
constexpr double kTimeSlack = 1e-6;
}

TweenId Tweens::moveTo(ObjectId object, Vec3 target, float seconds, std::function<void()> done) {
  const Move m{target, seconds};
  return make(object, &m, 1, std::move(done));
}

TweenId Tweens::sequence(ObjectId object, std::initializer_list<Move> moves, std::function<void()> done) {
  if (moves.size() == 0 || moves.size() > kMaxMoves)
    throw std::invalid_argument("a sequence takes 1 to " + std::to_string(kMaxMoves) + " moves");
  return make(object, moves.begin(), moves.size(), std::move(done));
}

TweenId Tweens::make(ObjectId object, const Move* moves, size_t count, std::function<void()> done) {
  for (size_t i = 0; i < count; ++i)
    if (!(moves[i].seconds >= 0)) throw std::invalid_argument("a move's duration must be zero or more seconds");
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Tween& t = slots_[index];
  if (++t.generation == 0) t.generation = 1;
  t.live = true;
  t.object = object;
  for (size_t i = 0; i < count; ++i) t.moves[i] = moves[i];
  t.count = static_cast<uint8_t>(count);
  t.current = 0;
  t.elapsed = 0;
  t.fromSet = false;
  if (world_)
    if (const Object* o = world_->get(object)) {
      t.from = o->position;
      t.fromSet = true;
    }
  t.createdFrame = world_ ? world_->frame() : 0;
  t.done = std::move(done);
  return TweenId{index, t.generation};
}

bool Tweens::isRunning(TweenId id) const {
  return id.index < slots_.size() && slots_[id.index].live && slots_[id.index].generation == id.generation;
}

void Tweens::kill(TweenId id) {
  if (isRunning(id)) release(id.index);
}

void Tweens::release(uint32_t index) {
  Tween& t = slots_[index];
  t.live = false;
  t.done = nullptr;
  free_.push_back(index);
}

void Tweens::step(World& world, double dt, uint64_t frame) {
  // Completions may start new tweens, which may reuse freed slots or grow
  // the list; new ones carry this frame's number and wait for the next.
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].live || slots_[i].createdFrame >= frame) continue;
    Tween& t = slots_[i];
    Object* o = world.get(t.object);
    if (!o) {
      release(i);
      continue;
    }
    if (!t.fromSet) {
      t.from = o->position;
      t.fromSet = true;
    }
    double left = dt;
    bool finished = false;
    while (true) {
      const Move& m = t.moves[t.current];
      t.elapsed += left;
      if (t.elapsed + kTimeSlack < m.seconds) {
        const float k = static_cast<float>(t.elapsed / m.seconds);
        o->position = t.from + (m.target - t.from) * k;
        break;
      }
      o->position = m.target;
      left = std::max(0.0, t.elapsed - m.seconds);
      t.elapsed = 0;
      t.from = o->position;
      if (++t.current == t.count) {
        finished = true;
        break;
      }
    }
    if (finished) {
      auto done = std::move(t.done);
      release(i);  // `t` may be reused from here on
      if (done) world.guarded("tween completion", done);
    }
  }
}

}  // namespace engine
