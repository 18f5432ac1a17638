#include "engine/ui/sprite_image.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/ui/ui_fixture.hpp"

using engine::Color;
using engine::SpriteImage;
using engine::Vector2;

class UiSpriteImage : public ui_test::UiFixture {
 protected:
  // One red triangle over the left half of a 40 x 20 box: (0,0), (20,0), (0,20).
  static std::shared_ptr<engine::VectorSprite> Flag() {
    auto sprite = std::make_shared<engine::VectorSprite>();
    sprite->name = "flag";
    sprite->size = {40, 20};
    const Color red = Color::FromHex(0xD8433B);
    sprite->triangles = {{{0, 0}, red}, {{20, 0}, red}, {{0, 20}, red}};
    return sprite;
  }
};

TEST_F(UiSpriteImage, FitsTheDrawingToItsRectKeepingOrStretchingItsShape) {
  engine::Canvas* canvas = MakeCanvas();
  // 200 x 200 units at the centre: pixels 220 to 320 across and 430 to 530 down.
  engine::RectTransform* rect = MakeRect("icon", canvas->transform(), {200, 200});
  auto* image = rect->gameObject().AddComponent<SpriteImage>();
  image->SetSprite(Flag());
  image->SetColor({1, 1, 1, 0.5f});
  Step();
  const auto& v = engine.drawList().vertices();
  ASSERT_EQ(v.size(), 3u);
  // Kept in shape it is scaled by 5 (the width decides): 200 x 100 units, centred, so its bottom
  // edge is at pixel 505 and its top at 455; stretched it spans the rect's 530 to 430.
  EXPECT_NEAR(v[0].position.x, 220, 1e-3);
  EXPECT_NEAR(v[0].position.y, 505, 1e-3);
  EXPECT_NEAR(v[1].position.x, 270, 1e-3);
  EXPECT_NEAR(v[2].position.y, 455, 1e-3);
  EXPECT_FLOAT_EQ(v[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(v[0].color.r, Color::FromHex(0xD8433B).r);

  image->SetPreserveAspect(false);
  Step();
  EXPECT_NEAR(engine.drawList().vertices()[0].position.y, 530, 1e-3);
  EXPECT_NEAR(engine.drawList().vertices()[2].position.y, 430, 1e-3);

  image->SetNativeSize();
  EXPECT_EQ(rect->size(), (Vector2{40, 20}));
  image->SetSprite(nullptr);
  Step();
  EXPECT_TRUE(engine.drawList().vertices().empty());
}
