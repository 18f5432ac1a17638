#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup.hpp"

namespace game {

// Tells the player that a newer build is out and sends them to the store page. An optional
// update (remote "type_update" 1) can be closed; a forced one cannot, by its buttons or the back
// key, so the game does not go on.
class PopupUpdateGame : public Popup {
 public:
  engine::Ref<engine::GameObject> objButtonClose;
  engine::Ref<engine::Button> btnStore;
  engine::Ref<engine::Label> txtDesc;

  // Makes the popup under the popup manager's object.
  static PopupUpdateGame* Make(engine::Transform& parent);

  // True when this showing may be closed (the remote says the update is optional).
  bool canClose() const { return canClose_; }

  void OnShow() override;
  // Closes an optional update; a forced one stays (logged).
  void Close() override;
  // Opens the store page; the popup stays.
  void OnGoStore();

 private:
  bool canClose_ = false;
};

}  // namespace game
