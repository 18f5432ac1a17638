#pragma once

#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace game {

// The look of the start-up scene and of the main scene's backdrop, read from content/scenes/look.json.
struct SceneLook {
  struct Hill {
    engine::Color color;
    float height = 1.0f;  // world units above the ground line
    float speed = 0.5f;   // world units per second the layer drifts left
  };
  std::string title;
  std::string subtitle;
  engine::Color splashBackground;
  engine::Color titleColor;
  engine::Color subtitleColor;
  engine::Color skyTop;
  engine::Color skyBottom;
  engine::Color ground;
  engine::Color rim;
  engine::Color hero;
  float runSpeed = 2.0f;
  std::vector<Hill> hills;
};

// The look's file, relative to the content folder.
inline constexpr const char* kSceneLookFile = "scenes/look.json";
// Reads the look from the content folder; false after appending every fault, one
// "file: field: what is wrong" line each, to `faults` (the look in use then stays as it was).
bool LoadSceneLook(std::vector<std::string>& faults);
// The look last loaded (defaults before that).
const SceneLook& sceneLook();
// Registers the builders of the start-up scene "SplashScreen" and the main scene "SampleScene";
// the start-up scene takes its developer switches from LaunchSettings::Current().
void RegisterScenes();

}  // namespace game
