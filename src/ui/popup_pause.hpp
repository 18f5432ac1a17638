#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "ui/popup.hpp"

namespace game {

// The pause screen: resume the level or go home to the menu. However it closes (its buttons or
// the back key), a level still paused underneath runs again.
class PopupPause : public Popup {
 public:
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::Button> btnResume;

  // Makes the popup under the popup manager's object.
  static PopupPause* Make(engine::Transform& parent);

  void OnShow() override;
  // Closes and reloads the main scene (back to the menu).
  void OnHome();
  // Closes and lets a paused level run again.
  void OnResume();
};

}  // namespace game
