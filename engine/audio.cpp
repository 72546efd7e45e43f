/*
 * Keeps clips and players in virtual time and passes starts, stops and pauses to the backend when
 * one is set. A player is attached, given a clip, then played; advance() moves it each frame and
 * marks a one-shot finished, and releaseFinished() then drops it. Positions are counted here, not
 * asked of the backend, so players end the same way without one.
 */
#include "engine/audio.h"

#include <stdexcept>

namespace engine {

Clip Audio::clip(std::string_view name, double seconds) {
  // A known name wins before the length is looked at, so its first length stays.
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return Clip{static_cast<int16_t>(i)};
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0)) throw std::invalid_argument("clip \"" + std::string(name) + "\" needs a length above zero");
  clips_.push_back({std::string(name), seconds});
  return Clip{static_cast<int16_t>(clips_.size() - 1)};
}

std::string_view Audio::clipName(Clip c) const {
  return c.isValid() && size_t(c.id) < clips_.size() ? std::string_view(clips_[size_t(c.id)].name) : std::string_view();
}

double Audio::clipSeconds(Clip c) const {
  return c.isValid() && size_t(c.id) < clips_.size() ? clips_[size_t(c.id)].seconds : 0.0;
}

AudioId Audio::attach(ObjectId owner) {
  Player p;
  p.owner = owner;
  p.createdFrame = frame_;
  return players_.emplace(p);
}

void Audio::setClip(AudioId id, Clip c) {
  if (Player* p = find(id)) p->clip = c;
}

void Audio::setIgnorePause(AudioId id, bool ignore) {
  if (Player* p = find(id)) {
    p->ignorePause = ignore;
    // Worked out from both flags, so setting ignore during a global pause resumes a held player at
    // once.
    if (backend_ && p->started && !p->finished) backend_->setPaused(id, paused_ && !ignore);
  }
}

void Audio::setLoop(AudioId id, bool loop) {
  if (Player* p = find(id)) p->loop = loop;
}

void Audio::play(AudioId id) {
  Player* p = find(id);
  if (!p) return;
  if (!p->clip.isValid()) throw std::logic_error("an audio player was told to play with no clip set");
  p->started = true;
  p->finished = false;
  p->position = 0;
  // Stamped again on each play: started in frame 5, the player first moves in frame 6.
  p->createdFrame = frame_;
  if (backend_) {
    backend_->play(id, p->clip, p->loop);
    if (paused_ && !p->ignorePause) backend_->setPaused(id, true);
  }
}

void Audio::setSoundPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!backend_) return;
  forEach([&](AudioId id, const Player& p) {
    if (p.started && !p.finished && !p.ignorePause) backend_->setPaused(id, paused);
  });
}

void Audio::advance(double dt, uint64_t frame) {
  frame_ = frame;
  players_.forEach([&](AudioId, Player& p) {
    if (!isAdvancing(p) || p.createdFrame >= frame) return;
    const double length = clipSeconds(p.clip);
    p.position += dt;
    if (p.position < length) return;
    // One long dt may pass the end several times: at length 0.5, position 1.2 wraps to 0.2.
    if (p.loop) {
      while (p.position >= length) p.position -= length;
    } else {
      p.position = length;
      p.finished = true;
    }
  });
}

void Audio::releaseFinished() {
  players_.forEach([&](AudioId id, const Player& p) {
    if (p.finished) release(id);
  });
}

void Audio::releaseOwnedBy(ObjectId owner) {
  players_.forEach([&](AudioId id, const Player& p) {
    if (p.owner == owner) release(id);
  });
}

void Audio::release(AudioId id) {
  const Player* p = players_.get(id);
  // The backend is stopped while the handle still names a player.
  if (backend_ && p && p->started) backend_->stop(id);
  players_.erase(id);
}

}  // namespace engine
