/*
 * Answers plays from a set of loaded clip names and, while keeping is on, records the accepted
 * ones with their time and volume.
 */
#include "engine/audio/null_audio_backend.hpp"

#include <utility>

namespace engine {

NullAudioBackend::NullAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

void NullAudioBackend::Load(const AudioClip& clip) { loaded_.insert(clip.name()); }

bool NullAudioBackend::Play(std::string_view name, float volume) {
  if (loaded_.find(name) == loaded_.end()) return false;
  if (keepPlays_) played_.push_back(Played{std::string(name), clock_ ? clock_() : 0.0, volume});
  return true;
}

bool NullAudioBackend::PlayMusic(std::string_view name, float volume) {
  // A refused start leaves the current music and its volume as they were.
  if (loaded_.find(name) == loaded_.end()) return false;
  music_ = name;
  musicVolume_ = volume;
  if (keepPlays_) played_.push_back(Played{music_, clock_ ? clock_() : 0.0, volume, true});
  return true;
}

}  // namespace engine
