/*
 * Plays clips through SDL_mixer, with one mixer channel set aside for music and the rest shared by
 * one-shots. OpenOrSilent opens the device and notes its real format, Load converts each clip to
 * that format once, and the play calls then only look up the finished chunk by name. The converted
 * bytes stay owned by the sound map, so a chunk must stop playing before its entry is replaced or
 * destroyed.
 */
#include "engine/audio/sdl_mixer_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/null_audio_backend.hpp"

namespace engine {

std::unique_ptr<AudioBackend> SdlMixerBackend::OpenOrSilent(int sampleRate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("no audio device ({}); playing silently", SDL_GetError());
    return std::make_unique<NullAudioBackend>();
  }
  if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    spdlog::warn("no audio device ({}); playing silently", Mix_GetError());
    // No backend exists yet whose destructor would undo the SDL_InitSubSystem above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudioBackend>();
  }
  std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
  // The device may have opened with a different rate, format or channel count than asked for, so
  // Load converts to what is reported here.
  Mix_QuerySpec(&backend->deviceRate_, &backend->deviceFormat_, &backend->deviceChannels_);
  Mix_AllocateChannels(kVoices);
  // Keeps channel 0 out of the search for a free channel, so a one-shot cannot take the music's
  // place.
  Mix_ReserveChannels(1);
  return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
  // Playback stops before the chunks go, and the chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [name, sound] : sounds_) Free(sound);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::Free(Sound& sound) {
  if (sound.chunk) Mix_FreeChunk(sound.chunk);
  sound.chunk = nullptr;
}

void SdlMixerBackend::Load(const AudioClip& clip) {
  const std::vector<std::int16_t> pcm = clip.ToPcm16();
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, clip.sampleRate(), deviceFormat_,
                        static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
    spdlog::warn("sound {} cannot be converted for the device ({}); it stays silent", clip.name(), SDL_GetError());
    return;
  }
  Sound sound;
  const auto inBytes = pcm.size() * sizeof(std::int16_t);
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len *
  // len_mult.
  sound.bytes.resize(inBytes * static_cast<std::size_t>(std::max(1, convert.len_mult)));
  std::memcpy(sound.bytes.data(), pcm.data(), inBytes);
  convert.buf = sound.bytes.data();
  convert.len = static_cast<int>(inBytes);
  if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
    spdlog::warn("sound {} cannot be converted for the device ({}); it stays silent", clip.name(), SDL_GetError());
    return;
  }
  sound.bytes.resize(static_cast<std::size_t>(convert.needed ? convert.len_cvt : convert.len));
  // The chunk points into `bytes` without copying, so the vector must not be resized from here on.
  // Moving the Sound into the map is fine, as a moved vector keeps its buffer.
  sound.chunk = Mix_QuickLoad_RAW(sound.bytes.data(), static_cast<Uint32>(sound.bytes.size()));
  if (!sound.chunk) return;
  auto found = sounds_.find(clip.name());
  if (found != sounds_.end()) {
    // Any channel may be playing the old chunk, so all are halted, the music included.
    Mix_HaltChannel(-1);
    Free(found->second);
    found->second = std::move(sound);
  } else {
    sounds_.emplace(clip.name(), std::move(sound));
  }
}

bool SdlMixerBackend::Play(std::string_view name, float volume) {
  const auto found = sounds_.find(name);
  if (found == sounds_.end()) return false;
  // With -1 the mixer picks a free channel; when all are busy the sound is dropped and the result
  // is false.
  const int voice = Mix_PlayChannel(-1, found->second.chunk, 0);
  if (voice < 0) return false;
  Mix_Volume(voice, ToMixerVolume(volume * kEffectsHeadroom));
  return true;
}

int SdlMixerBackend::ToMixerVolume(float volume) {
  // Volume 0.5 on a one-shot arrives as 0.35 after headroom; times 128 that is 44.8, rounded to
  // 45.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlMixerBackend::StopAll() {
  for (int voice = kMusicVoice + 1; voice < kVoices; ++voice) Mix_HaltChannel(voice);
}

bool SdlMixerBackend::PlayMusic(std::string_view name, float volume) {
  const auto found = sounds_.find(name);
  if (found == sounds_.end()) return false;
  Mix_HaltChannel(kMusicVoice);
  Mix_Volume(kMusicVoice, ToMixerVolume(volume * kMusicHeadroom));
  // The -1 repeats the clip until it is halted.
  return Mix_PlayChannel(kMusicVoice, found->second.chunk, -1) == kMusicVoice;
}

void SdlMixerBackend::SetMusicVolume(float volume) {
  Mix_Volume(kMusicVoice, ToMixerVolume(volume * kMusicHeadroom));
}

void SdlMixerBackend::StopMusic() { Mix_HaltChannel(kMusicVoice); }

}  // namespace engine
