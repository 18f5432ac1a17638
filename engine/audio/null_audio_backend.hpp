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
  };

  // `clock` gives the time each play is recorded at; without one every play is at 0.
  explicit NullAudioBackend(std::function<double()> clock = {});

  void Load(const AudioClip& clip) override;
  bool Play(std::string_view name, float volume) override;
  void StopAll() override {}

  // The plays of loaded clips so far, oldest first.
  const std::vector<Played>& played() const { return played_; }

 private:
  std::function<double()> clock_;
  std::set<std::string, std::less<>> loaded_;
  std::vector<Played> played_;
};

}  // namespace engine
