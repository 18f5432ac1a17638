#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup.hpp"

namespace game {

// The lose screen: restart the level, or (after a few losses, by chance) skip it with a
// rewarded video. Its close reloads the main scene after an interstitial.
class PopupGameLose : public Popup {
 public:
  engine::Ref<engine::Label> txtLevel;
  engine::Ref<engine::Button> btnSkipLevel;
  engine::Ref<engine::Button> btnRestartLevel;

  // Makes the popup under the popup manager's object.
  static PopupGameLose* Make(engine::Transform& parent);
  // The chance that the skip is offered after `failedCount` losses of the level.
  static float SkipChance(int failedCount) { return static_cast<float>(failedCount - 1) * 0.3f; }

  void Awake() override;
  void OnShow() override;
  // Both buttons usable.
  void OnReset();
  // Skips the level by a rewarded video.
  void OnSkipLevel();
  // Closes; the close reloads the level.
  void OnRestartLevel();
};

}  // namespace game
