#pragma once

#include "engine/camera2d/camera_trigger_zone.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace game {

// A stretch of the level where the camera looks further ahead (or brings the boss into the
// shot): it shifts the camera's horizontal offset once on entry and once on exit per attempt.
class CameraOffsetCustom : public engine::CameraTriggerZone {
 public:
  // Offset while the camera's targets are inside, and the one to return to.
  float OffsetXTarget = 0.0f;
  float OffsetXBase = 0.0f;
  // A boss to add to the camera's targets on entry; may be absent.
  engine::Ref<engine::GameObject> tfBoss;
  bool isEntered = false;
  bool isExited = false;
  // Length of the offset change, seconds.
  float duration = 2.0f;

  CameraOffsetCustom() { SetCheckInterval(0.1f); }

  void EnteredTrigger() override;
  void ExitedTrigger() override;
  // Re-arms the zone (after a revive).
  void OnReset() {
    isEntered = false;
    isExited = false;
  }
};

}  // namespace game
