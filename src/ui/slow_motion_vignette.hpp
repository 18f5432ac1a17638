#pragma once

#include <vector>

#include "core/input_manager.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace game {

// While the game runs slowed down, the edges of the screen darken a little: a soft band of the
// graphic's colour on all four sides of its rect, fading inward. Its strength follows the time
// scale (none at normal speed, full at slow motion's 0.2 and below) and moves there over real
// time, so it eases in and out while game time crawls; a frozen game (time scale 0, as under the
// tutorial overlay) drops it at once. Presentation only: never a raycast target. 16 triangles.
class SlowMotionVignette : public engine::UiGraphic {
 public:
  // The time scale at and below which the band shows at full strength.
  static constexpr float kFullAtTimeScale = 0.2f;

  SlowMotionVignette() : UiGraphic(false) {}

  // The level's input manager: a target time scale below 1 shows the band as soon as slow motion
  // is asked for, before the global scale has eased down. May be absent.
  engine::Ref<InputManager> input;
  // Real seconds from none to full strength, and from full to none.
  float fadeSeconds = 0.2f;
  // Width of the band as a fraction of the rect's shorter side (at most a half).
  float bandShare = 0.2f;

  // The strength the time scales ask for right now, 0 to 1.
  float Goal() const;
  // The strength shown, 0 to 1 (eased in and out on its way to the goal).
  float strength() const;

  // A vignette stretched over `parent` (a canvas or a full-screen rect) as its first child, so
  // the rest of that UI draws over it; near-black at 45 % opacity at the edge.
  static SlowMotionVignette* Create(engine::Transform& parent, InputManager* input = nullptr);

  void LateUpdate() override;
  void Populate(engine::UiDrawContext& context) override;

 private:
  float level_ = 0.0f;  // moves linearly towards the goal; strength() eases it
  std::vector<engine::Vertex> mesh_;
};

}  // namespace game
