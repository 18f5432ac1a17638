#pragma once

#include <optional>

#include "core/base_scene.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_renderer.hpp"

namespace game {

// The start-up scene's controller: fits the screen, shows the version, applies the developer
// switches, waits three seconds, checks the remote minimum version and moves on to the game.
class SplashScene : public BaseScene {
 public:
  // This run's developer switch; the settings popup offers the developer panel when set.
  static inline bool EnableEditor = false;
  // While set, attacks do not hurt the hero.
  static inline bool NeverDie = false;

  // Show the developer panel at start-up and wait until it closes.
  bool isEnableEditor = false;
  // Wipe all stored data at start-up.
  bool isClearData = false;
  // Starting value of NeverDie.
  bool neverDie = false;
  // Unlock every level below this one before moving on (a developer convenience).
  std::optional<int> unlockToLevel;
  // The loading background; widened on tablets.
  engine::Transform* tfBGLoading = nullptr;
  // Shows "v " and the version.
  engine::Ref<engine::TextRenderer> txtVersion;
  // The installed build's number.
  int version_device = 0;

  // Moves on to the main scene.
  void OnNext() { OnNextScene(SceneName::SampleScene); }

  void Awake() override { sceneName = SceneName::SplashScreen; }
  void Start() override;

 private:
  engine::Routine IEStart();
};

}  // namespace game
