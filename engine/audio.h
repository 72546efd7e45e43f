// Bau Cua engine: audio players, clips and the global sound pause.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/slot_pool.h"
#include "engine/types.h"

namespace engine {

// What makes the sound. The headless world has none; the app's SDL_mixer
// backend plays the clips. Calls come on the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(AudioId player, Clip clip, bool loop) = 0;
  virtual void stop(AudioId player) = 0;
  virtual void setPaused(AudioId player, bool paused) = 0;
};

// The audio model: every player's clip, flags and playback position, in
// virtual time. A player's position advances while it plays and the global
// pause does not hold it. A one-shot player is released at the end of the
// frame in which its clip ends; a looping one wraps around and plays on.
class Audio {
 public:
  struct Player {
    ObjectId owner;
    Clip clip;
    bool ignorePause = false;
    bool loop = false;
    bool started = false;
    bool finished = false;
    double position = 0;  // seconds into the clip
    uint64_t createdFrame = 0;
  };

  // Registers a clip of the given length, or returns the one of that name.
  Clip clip(std::string_view name, double seconds);
  std::string_view clipName(Clip clip) const;
  double clipSeconds(Clip clip) const;

  AudioId attach(ObjectId owner);
  void setClip(AudioId player, Clip clip);
  void setIgnorePause(AudioId player, bool ignore);
  void setLoop(AudioId player, bool loop);
  void play(AudioId player);

  // Advancing: started, not finished, and not held by the pause.
  bool isAdvancing(const Player& p) const { return p.started && !p.finished && (!paused_ || p.ignorePause); }
  // Attached and not yet released (a finished one-shot is alive until the
  // end of its frame).
  bool isAlive(AudioId id) const { return players_.isAlive(id); }
  // The player, or nullptr when the handle is null or the player released.
  const Player* get(AudioId id) const { return players_.get(id); }

  bool soundPaused() const { return paused_; }
  void setSoundPaused(bool paused);

  void setBackend(AudioBackend* backend) { backend_ = backend; }

  // Calls f(AudioId, const Player&) for each player, in slot order.
  template <class F>
  void forEach(F&& f) const {
    players_.forEach(f);
  }

  // Frame steps, called by World.
  void advance(double dt, uint64_t frame);
  void releaseFinished();
  void releaseOwnedBy(ObjectId owner);

 private:
  Player* find(AudioId id) { return players_.get(id); }
  void release(AudioId id);

  struct ClipInfo {
    std::string name;
    double seconds;
  };
  std::vector<ClipInfo> clips_;
  SlotPool<AudioId, Player> players_;
  uint64_t frame_ = 0;
  bool paused_ = false;
  AudioBackend* backend_ = nullptr;

  friend class World;
};

}  // namespace engine
