/*
 * Puts one-shot flags around the zone's entry and exit, so further crossings change nothing until
 * OnReset clears both. The offset eases to its target on entry and back to its base on exit.
 */
#include "level/camera_offset_custom.hpp"

#include "engine/camera2d/camera_controller_2d.hpp"

namespace game {

void CameraOffsetCustom::EnteredTrigger() {
  if (isEntered) return;
  isEntered = true;
  CameraTriggerZone::EnteredTrigger();
  engine::CameraController2D* camera = controller();
  if (camera == nullptr) return;
  if (engine::GameObject* boss = tfBoss.Get()) camera->AddCameraTarget(boss->transform(), 1.0f, 1.0f, 0.0f);
  camera->SetOffsetX(OffsetXTarget, duration);
}

void CameraOffsetCustom::ExitedTrigger() {
  if (isExited) return;
  isExited = true;
  CameraTriggerZone::ExitedTrigger();
  if (engine::CameraController2D* camera = controller()) camera->SetOffsetX(OffsetXBase, duration);
}

}  // namespace game
