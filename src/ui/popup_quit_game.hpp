#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "ui/popup.hpp"

namespace game {

// Asks before leaving the game: quit, or cancel / close to stay.
class PopupQuitGame : public Popup {
 public:
  engine::Ref<engine::Button> btnQuit;
  engine::Ref<engine::Button> btnCancel;
  engine::Ref<engine::Button> btnClose;

  // Makes the popup under the popup manager's object.
  static PopupQuitGame* Make(engine::Transform& parent);

  void OnShow() override;
  // Ends the application.
  void OnQuit();
  // Cancel or close: stays in the game.
  void OnStay();
};

}  // namespace game
