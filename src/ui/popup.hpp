#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/listener_list.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/ui_animation.hpp"
#include "ui/popup_id.hpp"

namespace game {

// Base of every modal screen. A popup is a child of the popup manager, inactive until opened;
// opening activates it and closing deactivates it, and the same object serves every showing.
// Listeners of onOpen and onClose live for one showing: deactivation drops them all.
class Popup : public engine::Component {
 public:
  // The identifier the manager finds this popup by.
  PopupID popupID = PopupID::PopupComingSoon;
  // Invoked by OnShow each time the popup opens, before the open animation starts.
  engine::ListenerList<> onOpen;
  // Invoked once the popup has finished closing, just before it is deactivated.
  engine::ListenerList<> onClose;
  // The "Open" and "Close" animations on the popup's own object, taken when it is created;
  // without one the popup closes at once.
  engine::Ref<engine::UiAnimation> animator;
  // The object of the popup's content root (the card); may be empty.
  engine::Ref<engine::GameObject> root;
  // Scene setting, read by nothing.
  float rootBaseSize = 1.0f;
  // The win popup is never closed by the back key.
  bool isPopupGameWin = false;
  // When set, Close only marks the popup as closing.
  bool skipClose = false;
  // True from the first Close until the next OnShow.
  bool isClosing = false;

  // Opens the popup: activates it, invokes onOpen, plays "Open".
  virtual void OnShow();
  // Starts closing; a second call while closing does nothing.
  virtual void Close();
  // Plays "Close" and nothing else.
  void Hide();
  // Waits 0.1 s of real time, then calls Close.
  engine::Routine IEClose();
  // Waits 0.7 s of real time, invokes onClose and deactivates the popup.
  engine::Routine DestroyPopup();

  void Awake() override;
  void OnDisable() override;

 protected:
  // Runs when the "Open" animation has played to its end (not when a close cut it short).
  virtual void OnOpenAnimationEnd() {}
};

}  // namespace game
