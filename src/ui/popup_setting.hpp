#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "ui/popup.hpp"
#include "ui/toggle_controller.hpp"

namespace game {

// The settings: switches for the music, the sound effects, vibration, reminders and the sending of
// analytics events, each stored as soon as it flips, and the developer button (only in developer
// runs).
class PopupSetting : public Popup {
 public:
  // Device store key of the vibration switch (1 on, 0 off; on when never set).
  static constexpr const char* kVibrationKey = "Vibration";

  engine::Ref<ToggleController> toggleHaptic;
  engine::Ref<ToggleController> toggleSounds;
  engine::Ref<ToggleController> toggleMusic;
  engine::Ref<ToggleController> toggleAnalytics;
  engine::Ref<ToggleController> toggleReminders;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::GameObject> objSetup;
  engine::Ref<engine::Button> btnSetup;

  // Makes the popup under the popup manager's object.
  static PopupSetting* Make(engine::Transform& parent);
  // Puts the stored vibration switch on the haptics (once at start).
  static void ApplyStoredVibration();

  void OnShow() override;
  // Opens the developer panel; closing it reloads the main scene so its changes take effect.
  void OnShowSetupEditor();
};

}  // namespace game
