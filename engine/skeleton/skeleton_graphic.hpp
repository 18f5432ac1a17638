#pragma once

#include <memory>
#include <vector>

#include "engine/skeleton/skeleton_player.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace engine {

// An animated skeleton inside a canvas (a chest on an end-of-level screen): played like
// SkeletonAnimation, but with real time by default so it keeps moving in slow motion, and
// drawn by its canvas in hierarchy order with the element's transform and inherited tint.
// The skeleton's origin sits at the element's pivot; `scale` canvas units make one skeleton unit.
// Not a raycast target: taps go to the buttons around it.
class SkeletonGraphic : public UiGraphic, public SkeletonPlayer {
 public:
  SkeletonGraphic() : UiGraphic(false), SkeletonPlayer(true) {}
  // Builds the skeleton and state for `data` at once.
  explicit SkeletonGraphic(std::shared_ptr<const SkeletonData> data) : SkeletonGraphic() { SetData(std::move(data)); }

  // Canvas units per skeleton unit (a 1.6-unit figure at 200 stands 320 units tall).
  float scale() const { return scale_; }
  void SetScale(float canvasUnits) { scale_ = canvasUnits; }

  void Update() override { PlayFrame(); }
  void Populate(UiDrawContext& context) override;

 private:
  float scale_ = 100.0f;
  std::vector<Vertex> local_;
};

}  // namespace engine
