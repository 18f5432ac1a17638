#pragma once

#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace game {

// The look of the two stand-in scenes, read from content/scenes/placeholder.json.
struct PlaceholderLook {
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
  float splashSeconds = 1.5f;
  engine::Color skyTop;
  engine::Color skyBottom;
  engine::Color ground;
  engine::Color rim;
  engine::Color hero;
  float runSpeed = 2.0f;
  std::vector<Hill> hills;
};

// Reads the look from the content folder; false with `error` as "file: field: what is wrong".
bool LoadPlaceholderLook(std::string& error);
// The look last loaded (defaults before that).
const PlaceholderLook& placeholderLook();
// Registers the builders of the start-up scene "SplashScreen" and the main scene "SampleScene".
void RegisterPlaceholderScenes();

}  // namespace game
