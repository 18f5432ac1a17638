#include "core/audio_manager.hpp"

#include <spdlog/spdlog.h>

namespace game {

void AudioManager::PlayMusic(const std::string& name) {
  if (name == currentMusic_) return;
  currentMusic_ = name;
  spdlog::debug("music {}", name);
}

void AudioManager::PlaySound(const std::string& name) { spdlog::debug("sound {}", name); }

}  // namespace game
