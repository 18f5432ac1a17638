#include "core/audio_manager.hpp"

#include <spdlog/spdlog.h>

namespace game {

void AudioManager::PlayMusic(const std::string& name) {
  if (name == currentMusic_) return;
  currentMusic_ = name;
  spdlog::debug("music {}", name);
}

void AudioManager::PlaySound(const std::string& name) {
  spdlog::debug("sound {}", name);
  if (playedSounds_.size() == 32) playedSounds_.erase(playedSounds_.begin());
  playedSounds_.push_back(name);
}

}  // namespace game
