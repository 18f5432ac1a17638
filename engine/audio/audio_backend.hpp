#pragma once

#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace engine {

// Where clips are played: a sound device, or a recorder for headless runs and tests.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Makes `clip` playable by its name; a clip of the same name loaded before is replaced.
  virtual void Load(const AudioClip& clip) = 0;
  // Starts the clip `name` once at `volume` (0 to 1); false when no clip has that name or no
  // voice is free.
  virtual bool Play(std::string_view name, float volume) = 0;
  // Stops every sound playing (the music keeps playing).
  virtual void StopAll() = 0;

  // Starts the clip `name` as the music, looping without a gap, at `volume` (0 to 1); the music
  // playing before stops. False, and the old music keeps playing, when no clip has that name.
  virtual bool PlayMusic(std::string_view name, float volume) = 0;
  // Sets the volume of the music playing (0 to 1).
  virtual void SetMusicVolume(float volume) = 0;
  // Stops the music.
  virtual void StopMusic() = 0;
};

}  // namespace engine
