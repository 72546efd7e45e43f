// Bau Cua engine, SDL backend: the audio players of engine::Audio played
// through SDL_mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace engine::sdl {

// Plays each started player on a mixer channel of its own, looping when
// the player loops, and pauses and resumes that channel with the player.
// Clips are matched by name (Audio::clipName) to the samples given to
// addClip; a clip with no samples plays silently.
class MixerAudio final : public AudioBackend {
 public:
  static constexpr int kSampleRate = 44100;  // Hz; samples are mono signed 16-bit

  // Opens the audio device and the mixer. Returns null and sets `error` to
  // the reason when there is no audio device.
  static std::unique_ptr<MixerAudio> open(const Audio& audio, std::string& error);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Takes the samples of the clip named `name`, at kSampleRate, mono.
  void addClip(std::string name, std::vector<int16_t> samples);

  // Plays the players the model had started before this backend was
  // installed, from the start of their clips, paused where the model holds
  // them paused.
  void playStarted();

  void play(AudioId player, Clip clip, bool loop) override;
  void stop(AudioId player) override;
  void setPaused(AudioId player, bool paused) override;

 private:
  explicit MixerAudio(const Audio& audio) : audio_(audio) {}
  int channelOf(AudioId player) const;

  struct Sound {
    std::string name;
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;  // points into samples
  };
  const Audio& audio_;
  std::vector<std::unique_ptr<Sound>> sounds_;
  std::vector<AudioId> channels_;  // the player on each channel, null when free
};

}  // namespace engine::sdl
