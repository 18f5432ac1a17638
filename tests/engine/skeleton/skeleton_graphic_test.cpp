#include "engine/skeleton/skeleton_graphic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/time.hpp"
#include "tests/engine/skeleton/skeleton_test_data.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace engine {
namespace {

// An arm raised 30 degrees from a point one unit above the origin, with a red hand at its end.
std::shared_ptr<const SkeletonData> Arm() {
  return testing_skeleton::Inline(R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "y": 1, "rotation": 30},
              {"name": "hand", "parent": "arm", "x": 1}],
    "slots": [{"name": "hand", "bone": "hand", "attachment": "hand"}],
    "skins": [{"name": "default", "attachments": {"hand": {"hand": {"type": "circle", "radius": 0.1, "color": "#D8433B"}}}}],
    "animations": [{"name": "wave", "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}}}]
  })");
}

class SkeletonInCanvas : public ui_test::UiFixture {};

TEST_F(SkeletonInCanvas, DrawsAtItsElementScaledIntoTheCanvas) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rect = MakeRect("chest", canvas->transform(), {400, 400});
  auto* graphic = rect->gameObject().AddComponent<SkeletonGraphic>(Arm());
  graphic->SetScale(100);
  graphic->SetColor(Color(1, 1, 1, 0.5f));
  Step();
  const DrawList& list = engine.drawList();
  ASSERT_EQ(list.items().size(), 1u);
  const DrawItem& item = list.items()[0];
  EXPECT_EQ(item.space, DrawSpace::Screen);
  // 540 x 960 shows the 1080 x 1920 canvas at half a pixel per unit; the element sits at the
  // canvas centre, the hand 100 * (cos 30, 1.5) units from it, y growing downwards in pixels.
  const Vector2 centre = testing_skeleton::BoundsCentre(&list.vertices()[item.first], item.count);
  const float c = std::cos(std::numbers::pi_v<float> / 6.0f);
  EXPECT_NEAR(centre.x, 270.0f + 50.0f * c, 0.1f);
  EXPECT_NEAR(centre.y, 480.0f - 75.0f, 0.1f);
  EXPECT_FLOAT_EQ(list.vertices()[item.first].color.a, 0.5f) << "the graphic's colour tints it";
}

TEST_F(SkeletonInCanvas, KeepsPlayingWhileTheGameIsPaused) {
  Canvas* canvas = MakeCanvas();
  auto* graphic = MakeRect("chest", canvas->transform(), {400, 400})->gameObject().AddComponent<SkeletonGraphic>(Arm());
  graphic->state()->SetAnimation(0, "wave", false);
  Time::SetTimeScale(0.0f);
  Steps(30);
  Time::SetTimeScale(1.0f);
  EXPECT_NEAR(graphic->skeleton()->FindBone("arm")->WorldRotation(), 80.0f, 0.05f);
  EXPECT_FALSE(graphic->raycastTarget());
}

}  // namespace
}  // namespace engine
