#pragma once

#include "core/action_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "ui/popup_id.hpp"

namespace game {

// Base of every modal screen. A popup is a child of the popup manager, inactive until opened;
// opening activates it and closing deactivates it, and the same object serves every showing.
// Listeners of onOpen and onClose live for one showing: deactivation drops them all.
class Popup : public engine::Component {
 public:
  // The identifier the manager finds this popup by.
  PopupID popupID = PopupID::PopupComingSoon;
  // Invoked by OnShow each time the popup opens.
  ActionEvent onOpen;
  // Invoked once the popup has finished closing, just before it is deactivated.
  ActionEvent onClose;
  // The win popup is never closed by the back key.
  bool isPopupGameWin = false;
  // When set, Close only marks the popup as closing.
  bool skipClose = false;
  // True from the first Close until the next OnShow.
  bool isClosing = false;
  // True when the popup plays a closing animation (then it closes 0.7 s of real time later).
  bool hasCloseAnimation = false;

  // Opens the popup: activates it and invokes onOpen.
  virtual void OnShow();
  // Starts closing; a second call while closing does nothing.
  virtual void Close();
  // Waits 0.1 s of real time, then calls Close.
  engine::Routine IEClose();
  // Waits 0.7 s of real time, invokes onClose and deactivates the popup.
  engine::Routine DestroyPopup();

  void OnDisable() override;
};

}  // namespace game
