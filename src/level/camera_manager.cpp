/*
 * Turns the camera's position and half sizes into a world rectangle at each update. Both view
 * tests read that stored rectangle, so they answer for the last update.
 */
#include "level/camera_manager.hpp"

#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"

namespace game {

void CameraManager::OnUpdate() {
  const engine::Camera* camera = cam.Get();
  if (camera == nullptr) return;
  camSize.y = camera->orthographicSize();
  // The width follows the screen's shape: half height 5 at 1920 by 1080 gives 8.89.
  camSize.x = camSize.y * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  camPos = camera->transform().position();
  spaceView = {camPos.y + camSize.y, camPos.y - camSize.y, camPos.x - camSize.x, camPos.x + camSize.x};
}

bool CameraManager::IsInView(engine::Vector2 min, engine::Vector2 max) const {
  return min.y <= spaceView.x && max.y >= spaceView.y && max.x >= spaceView.z && min.x <= spaceView.w;
}

bool CameraManager::IsInView(engine::Vector2 p) const {
  return p.y <= spaceView.x && p.y >= spaceView.y && p.x >= spaceView.z && p.x <= spaceView.w;
}

}  // namespace game
