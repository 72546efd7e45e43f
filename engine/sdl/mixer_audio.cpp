#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine::sdl {
namespace {

// ALSA's library writes its own lines to standard error when a machine has
// no sound card, before SDL can report the one failure we print. SDL loads
// libasound by name at run time; loading it first lets us quiet it.
#ifdef __EMSCRIPTEN__
void silenceAlsaErrors() {}  // a browser has no ALSA, and its dlopen aborts
#else
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaErrors() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);  // kept for the process's life
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
}
#endif

constexpr int kChannels = 32;  // grows when every channel is busy
constexpr int kChunkFrames = 1024;  // frames a mix, about 23 ms: the added latency

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(const Audio& audio, std::string& error) {
  silenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts to the device, so the clips'
  // samples can be played as they are.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 1, kChunkFrames, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudio> m(new MixerAudio(audio));
  m->channels_.assign(size_t(Mix_AllocateChannels(kChannels)), AudioId{});
  return m;
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& s : sounds_) Mix_FreeChunk(s->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::addClip(std::string name, std::vector<int16_t> samples) {
  auto s = std::make_unique<Sound>();
  s->name = std::move(name);
  s->samples = std::move(samples);
  if (!s->samples.empty())
    s->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s->samples.data()),
                                 Uint32(s->samples.size() * sizeof(int16_t)));
  sounds_.push_back(std::move(s));
}

int MixerAudio::channelOf(AudioId player) const {
  for (size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c] == player) return int(c);
  return -1;
}

void MixerAudio::play(AudioId player, Clip clip, bool loop) {
  stop(player);
  const std::string_view name = audio_.clipName(clip);
  Mix_Chunk* chunk = nullptr;
  for (const auto& s : sounds_)
    if (s->name == name) chunk = s->chunk;
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    channels_.resize(size_t(Mix_AllocateChannels(int(channels_.size()) * 2)), AudioId{});
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0 || size_t(channel) >= channels_.size()) return;
  // The mixer hands out channels whose sound has ended; whoever held this
  // one before no longer owns it.
  channels_[size_t(channel)] = player;
}

void MixerAudio::playStarted() {
  audio_.forEach([&](AudioId id, const Audio::Player& p) {
    if (!p.started || p.finished) return;
    play(id, p.clip, p.loop);
    if (!audio_.isAdvancing(p)) setPaused(id, true);
  });
}

void MixerAudio::stop(AudioId player) {
  const int c = channelOf(player);
  if (c < 0) return;
  Mix_HaltChannel(c);
  channels_[size_t(c)] = AudioId{};
}

void MixerAudio::setPaused(AudioId player, bool paused) {
  const int c = channelOf(player);
  if (c < 0) return;
  if (paused)
    Mix_Pause(c);
  else
    Mix_Resume(c);
}

}  // namespace engine::sdl
