#pragma once

#include <cstdint>

namespace game {

// The game's two scenes; a scene is loaded by the enumerator's text.
enum class SceneName : std::int32_t { SplashScreen = 0, SampleScene = 1 };

// "SplashScreen" or "SampleScene".
constexpr const char* SceneNameText(SceneName name) {
  return name == SceneName::SplashScreen ? "SplashScreen" : "SampleScene";
}

}  // namespace game
