#include "engine/tweens.h"

#include <stdexcept>

#include "engine/world.h"

namespace engine {
namespace {
// Durations are floats and frame times doubles: a move is done when it is
// within a microsecond of its end, so 0.05 s takes three 1/60 s frames.
constexpr double kTimeSlack = 1e-6;
}  // namespace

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
  Tween t;
  t.object = object;
  for (size_t i = 0; i < count; ++i) t.moves[i] = moves[i];
  t.count = static_cast<uint8_t>(count);
  if (world_)
    if (const Object* o = world_->get(object)) {
      t.from = o->position;
      t.fromSet = true;
    }
  t.createdFrame = world_ ? world_->frame() : 0;
  t.done = std::move(done);
  const TweenId id = pool_.emplace(std::move(t));
  if (chainDepth_ > 0 && chainDepth_ <= kMaxChain) chained_.push_back(id);
  return id;
}

void Tweens::step(World& world, double dt, uint64_t frame) {
  // Completions may start new tweens, which may reuse freed slots or grow
  // the pool; new ones carry this frame's number, so this walk skips them.
  pool_.forEach([&](TweenId id, const Tween& t) {
    if (t.createdFrame < frame) advance(world, id, dt);
  });
}

void Tweens::advance(World& world, TweenId id, double seconds) {
  Tween* t = pool_.get(id);
  if (!t) return;  // killed by a completion before its turn
  Object* o = world.get(t->object);
  if (!o) {
    pool_.erase(id);
    return;
  }
  if (!t->fromSet) {
    t->from = o->position;
    t->fromSet = true;
  }
  const double left = run(*t, *o, seconds);
  if (left < 0) return;
  auto done = std::move(t->done);
  pool_.erase(id);  // `t` is gone from here on
  if (done) complete(world, done, left);
}

double Tweens::run(Tween& t, Object& o, double seconds) {
  double left = seconds;
  while (true) {
    const Move& m = t.moves[t.current];
    t.elapsed += left;
    if (t.elapsed + kTimeSlack < m.seconds) {
      const float k = static_cast<float>(t.elapsed / m.seconds);
      o.position = t.from + (m.target - t.from) * k;
      return -1;
    }
    o.position = m.target;
    left = std::max(0.0, t.elapsed - m.seconds);
    t.elapsed = 0;
    t.from = o.position;
    if (++t.current == t.count) return left;
  }
}

void Tweens::complete(World& world, const std::function<void()>& done, double left) {
  // The tweens the callback starts begin where this one ended: they take
  // the rest of the frame at once. A tween that ended within the slack of
  // the frame's end leaves them nothing.
  if (left < kTimeSlack) left = 0;
  const size_t first = chained_.size();
  ++chainDepth_;
  world.guarded("tween completion", done);
  for (size_t i = first; i < chained_.size(); ++i) {
    const TweenId next = chained_[i];  // advancing may add to chained_
    advance(world, next, left);
  }
  --chainDepth_;
  chained_.resize(first);
}

}  // namespace engine
