#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup.hpp"

namespace game {

// A card with a title, a message and one button that closes it: the popups that only tell
// the player something (an update is out, the developer panel's place).
class MessagePopup : public Popup {
 public:
  engine::Ref<engine::Label> title;
  engine::Ref<engine::Label> message;
  engine::Ref<engine::Button> button;

  // Makes the card under `parent` (the popup manager), inactive; the button closes it.
  static MessagePopup* Make(engine::Transform& parent, const std::string& name, const std::string& titleText,
                            const std::string& messageText, const std::string& buttonText);
  // Registers the message popups the start-up and main scenes open.
  static void RegisterAll();

  // Wires the button afresh on every showing (older listeners first removed).
  void OnShow() override;
};

}  // namespace game
