#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

// A slide switch: a rounded track with a round handle that slides to the right when on. A tap
// starts the slide; the state flips, and OnSwitched hears of it, only once the handle has arrived.
class ToggleController : public engine::Component {
 public:
  // Slides per second of real time (one slide takes 1 / speed seconds).
  float speed = 6.0f;
  // Gap between the handle and the track's ends, in canvas units.
  float handleOffset = 8.0f;

  bool isOn = false;
  // Progress of the slide in progress, 0 to 1.
  float t = 0.0f;
  bool switching = false;

  engine::Ref<engine::Image> toggleBgImage;
  engine::Ref<engine::RectTransform> toggle;
  engine::Ref<engine::GameObject> handle;
  engine::Ref<engine::RectTransform> handleTransform;
  engine::Ref<engine::Image> onIcon;
  engine::Ref<engine::Button> button;
  float handleSize = 0.0f;
  float onPosX = 0.0f;
  float offPosX = 0.0f;

  // Runs with the new state each time a slide ends.
  std::function<void(bool)> OnSwitched;

  // Makes a switch named `name` of `size` at `at` under `parent`, off.
  static ToggleController* Make(engine::Transform& parent, const std::string& name, engine::Vector2 size,
                                engine::Vector2 at);

  // Shows `on` at once, without a slide and without calling OnSwitched.
  void Init(bool on);
  // Starts a slide to the other side (a tap on the switch); a tap during a slide changes nothing.
  void Switching();
  // Moves the handle of a slide in progress by the frame's real time.
  void Update() override;

 private:
  // Puts the handle, the track colour and the on mark where `progress` of the way from the
  // current side to the other puts them.
  void Show(float progress);
};

}  // namespace game
