#pragma once

#include "core/scene_name.hpp"
#include "engine/core/component.hpp"

namespace game {

// Base of the two scene controllers: the scene switch and the record of which scene came last.
class BaseScene : public engine::Component {
 public:
  // The scene current before the last main-scene start; lives for the whole run.
  static inline SceneName lastSceneName = SceneName::SplashScreen;
  // The scene recorded by the last scene-start step; lives for the whole run.
  static inline SceneName currentSceneName = SceneName::SplashScreen;

  // This scene's own name.
  SceneName sceneName = SceneName::SplashScreen;

  // Loads `scene_name` at the end of this frame.
  void OnNextScene(SceneName scene_name);

 protected:
  // The scene-start step: remembers the scene that came before this one.
  void OnSceneStart();
};

}  // namespace game
