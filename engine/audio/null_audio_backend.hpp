#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

// Plays nothing and records what it was asked to play, with the time of its clock.
class NullAudioBackend : public AudioBackend {
 public:
  struct Played {
    std::string name;
    double time;
    float volume;
    bool music = false;  // a start of the music rather than a one-shot
  };

  // `clock` gives the time each play is recorded at; without one every play is at 0.
  explicit NullAudioBackend(std::function<double()> clock = {});

  void Load(const AudioClip& clip) override;
  bool Play(std::string_view name, float volume) override;
  void StopAll() override {}
  bool PlayMusic(std::string_view name, float volume) override;
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  void StopMusic() override { music_.clear(); }

  // Whether plays are kept for played(); on unless turned off, as a long run that writes no
  // sound log does, so that what it keeps does not grow with every sound.
  void KeepPlays(bool keep) { keepPlays_ = keep; }
  // The plays of loaded clips so far, oldest first.
  const std::vector<Played>& played() const { return played_; }
  // The music playing; empty when none is.
  const std::string& music() const { return music_; }
  // The volume last set on the music.
  float musicVolume() const { return musicVolume_; }
  // Whether a clip named `name` was loaded.
  bool IsLoaded(std::string_view name) const { return loaded_.find(name) != loaded_.end(); }

 private:
  std::function<double()> clock_;
  std::set<std::string, std::less<>> loaded_;
  std::vector<Played> played_;
  bool keepPlays_ = true;
  std::string music_;
  float musicVolume_ = 0.0f;
};

}  // namespace engine
