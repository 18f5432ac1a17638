#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "ui/popup.hpp"

namespace game {

// Shown when the player has cleared every level there is: close, or rate the game (only when
// the game has a rating screen).
class PopupComingSoon : public Popup {
 public:
  engine::Ref<engine::Button> btnRateUs;
  engine::Ref<engine::Button> btnClose;

  // Makes the popup under the popup manager's object.
  static PopupComingSoon* Make(engine::Transform& parent);

  void Awake() override;
  void OnShow() override;
  // Opens the rating screen, then closes.
  void OnRateUs();
  // Closes.
  void OnCloseButton();
};

}  // namespace game
