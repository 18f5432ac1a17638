#pragma once

#include "config/feature_unlock_config.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"

namespace game {

// Gates a menu button by its feature's unlock level: at start it shows the unlocked or the locked
// look and makes the button usable exactly when the feature is open. Decided once per scene start.
class ButtonCustom : public engine::Component {
 public:
  FeatureUnlockConfig::FeatureUnlock featureUnlock;
  // Shown when the feature is open / locked; either may be absent.
  engine::Ref<engine::GameObject> objUnlocked;
  engine::Ref<engine::GameObject> objLocked;
  // The button on this object, taken at start.
  engine::Ref<engine::Button> targetButton;

  // True once Start decided the feature was open.
  bool unlocked() const { return unlocked_; }

  void Start() override;

 private:
  bool unlocked_ = false;
};

}  // namespace game
