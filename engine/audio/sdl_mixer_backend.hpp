#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

struct Mix_Chunk;

namespace engine {

// Plays clips on the sound device through SDL_mixer, each on a free voice of its own.
class SdlMixerBackend : public AudioBackend {
 public:
  // Voices sounding at once; the first is kept for the music, the others play one-shots.
  static constexpr int kVoices = 32;
  static constexpr int kMusicVoice = 0;
  // Share of full scale given to a one-shot and to the music at volume 1: room left in the mix so
  // a volley of hits over the boss music does not clip.
  static constexpr float kEffectsHeadroom = 0.7f;
  static constexpr float kMusicHeadroom = 0.6f;

  // The device opened at `sampleRate`; when none can be opened, one log line says so and the
  // result is a NullAudioBackend, so the game plays on silently.
  static std::unique_ptr<AudioBackend> OpenOrSilent(int sampleRate);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void Load(const AudioClip& clip) override;
  bool Play(std::string_view name, float volume) override;
  void StopAll() override;
  bool PlayMusic(std::string_view name, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;

 private:
  struct Sound {
    std::vector<std::uint8_t> bytes;  // in the device's format
    Mix_Chunk* chunk = nullptr;
  };

  SdlMixerBackend() = default;
  void Free(Sound& sound);
  static int ToMixerVolume(float volume);

  std::map<std::string, Sound, std::less<>> sounds_;
  int deviceRate_ = 0;
  std::uint16_t deviceFormat_ = 0;
  int deviceChannels_ = 0;
};

}  // namespace engine
