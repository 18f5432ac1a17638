/*
 * Cameras enter a shared list when constructed and leave it when destroyed, and main() chooses
 * from that list. Views are computed on each call from the current position, size and screen, so a
 * resize needs no update here.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/platform/screen.hpp"

namespace engine {

namespace {
// A function-local static exists by the time the first camera registers, even one built during
// static initialisation.
std::vector<Camera*>& registry() {
  static std::vector<Camera*> all;
  return all;
}
}  // namespace

Camera::Camera() { registry().push_back(this); }

Camera::~Camera() {
  auto& all = registry();
  all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Camera*>& Camera::All() { return registry(); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : registry()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // Only a fallback: the search goes on, since a tagged camera later in the list still wins.
    if (first == nullptr) first = c;
  }
  return first;
}

CameraView Camera::View() const {
  CameraView view;
  view.centre = transform().position().xy();
  view.orthographicSize = orthographicSize_;
  view.output = {Screen::width(), Screen::height()};
  return view;
}

RenderCamera Camera::ToRenderCamera() const {
  RenderCamera rc;
  rc.view = View();
  rc.background = backgroundColor_;
  rc.clear = clear_;
  rc.minLayer = minLayer_;
  rc.maxLayer = maxLayer_;
  rc.depth = depth_;
  return rc;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 pixel) const { return Vector3(View().PixelToWorld(pixel)); }

Vector2 Camera::WorldToScreenPoint(Vector3 world) const { return View().WorldToPixel(world.xy()); }

}  // namespace engine
