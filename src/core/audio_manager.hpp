#pragma once

#include <string>
#include <vector>

#include "core/singleton.hpp"

namespace game {

// Music and sound effects by name. Until the synthesised clips exist it only remembers what
// should be playing and writes it to the debug log.
class AudioManager : public Singleton<AudioManager> {
 public:
  // Starts the music `name` (looping), replacing what plays.
  void PlayMusic(const std::string& name);
  // Plays the one-shot sound `name`.
  void PlaySound(const std::string& name);
  // The music last started; empty before any.
  const std::string& currentMusic() const { return currentMusic_; }
  // The sounds played so far, oldest first (the last 32).
  const std::vector<std::string>& playedSounds() const { return playedSounds_; }

 private:
  std::string currentMusic_;
  std::vector<std::string> playedSounds_;
};

}  // namespace game
