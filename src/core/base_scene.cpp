/*
 * Asks the world for scene loads and, at scene start, saves the old current scene before
 * overwriting it.
 */
#include "core/base_scene.hpp"

#include "engine/core/world.hpp"

namespace game {

void BaseScene::OnNextScene(SceneName scene_name) { engine::World::Current().LoadScene(SceneNameText(scene_name)); }

void BaseScene::OnSceneStart() {
  lastSceneName = currentSceneName;
  currentSceneName = sceneName;
}

}  // namespace game
