// SceneRenderer's steady rate: frames where only the decorations moved
// wait for the next of their even intervals; any other change draws at once.
#include "engine/sdl/scene_renderer.h"

namespace engine::sdl {
namespace {

// A frame counts as due this share of an interval early: the display's
// frames do not fall on the interval exactly, and one a little early must
// not wait a whole display frame more.
constexpr double kEarly = 0.25;

}  // namespace

void SceneRenderer::setSteadyRate(std::string tag, double perSecond) {
  steadyTag_ = std::move(tag);
  steadyPeriod_ = perSecond > 0 ? 1 / perSecond : 0;
  steadyDue_ = -1e9;
}

bool SceneRenderer::steadyCanWait(const World& world, double now) {
  if (!(steadyPeriod_ > 0) || wholeDirty_ || now >= steadyDue_ - kEarly * steadyPeriod_) return false;
  const size_t n = drawOrder_.size();
  if (lastDrawn_.size() != n) return false;
  for (size_t k = 0; k < n; ++k) {
    const ObjectId id = seen_[drawOrder_[k]].id;
    lookOf(world, id, steadyLook_);
    if (steadyLook_ == lastDrawn_[k]) continue;
    const Object* o = world.get(id);
    if (!o || o->tag != steadyTag_) return false;
  }
  return true;
}

// On time, the next is one interval after the one just due, so that the
// intervals stay even; a draw off the beat (another change) or after a
// pause starts them again from now.
void SceneRenderer::scheduleSteady(double now) {
  if (!(steadyPeriod_ > 0)) return;
  const bool onTime = now >= steadyDue_ - kEarly * steadyPeriod_ && now < steadyDue_ + steadyPeriod_;
  steadyDue_ = onTime ? steadyDue_ + steadyPeriod_ : now + steadyPeriod_;
}

}  // namespace engine::sdl
