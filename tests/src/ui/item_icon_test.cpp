/*
 * Draws an item's icon through a real canvas and inspects the vertices it produced, with no image
 * to compare. A test sets the item, calls Draw and then reads the icon's mesh for shape and colour
 * and the draw list for what reached the canvas. The cases cover placement and colour per item,
 * fresh triangles after a change, and an item with no icon.
 */
#include "ui/item_icon.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

// An icon 120 x 80 canvas units (60 x 40 pixels at 540 x 960) on a canvas, with the shipped
// sprite table.
class UiItemIcon : public test::ConfigFixture {
 protected:
  UiItemIcon() {
    engine::GameObject* root = engine::GameObject::Create("canvas");
    canvas = root->AddComponent<engine::Canvas>();
    auto* rect = engine::GameObject::Create("icon", &root->transform())->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({120.0f, 80.0f});
    icon = rect->gameObject().AddComponent<ItemIcon>();
  }
  // The list is cleared first, so its triangle count covers this one pass and not the passes
  // before it.
  void Draw() {
    list.Clear();
    canvas->Submit(list);
  }
  bool HasColour(engine::Color c) const {
    return std::any_of(icon->mesh().begin(), icon->mesh().end(), [c](const engine::Vertex& v) { return v.color == c; });
  }

  engine::Canvas* canvas = nullptr;
  ItemIcon* icon = nullptr;
  engine::DrawList list;
};

struct IconCase {
  const char* name;
  ItemID item;
  std::uint32_t face;  // a colour the drawing must use
};
// GoogleTest finds this by its name and prints a failing case as "Coin" and not as raw bytes.
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class UiItemIconItems : public UiItemIcon, public ::testing::WithParamInterface<IconCase> {};

TEST_P(UiItemIconItems, DrawsTheItemsIconInsideItsRectCentredAndSquare) {
  ASSERT_TRUE(icon->SetItem(GetParam().item));
  Draw();
  ASSERT_FALSE(icon->mesh().empty());
  // Three vertices make a triangle, so equal numbers mean the canvas received the icon's whole
  // mesh and nothing else.
  EXPECT_EQ(list.TriangleCount(), icon->mesh().size() / 3);
  EXPECT_TRUE(HasColour(engine::Color::FromHex(GetParam().face)));
  // The 100 x 100 authoring box fits the 80 units of height, centred: x in [-40, 40].
  for (const engine::Vertex& v : icon->mesh()) {
    EXPECT_GE(v.position.x, -40.01f);
    EXPECT_LE(v.position.x, 40.01f);
    EXPECT_GE(v.position.y, -40.01f);
    EXPECT_LE(v.position.y, 40.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Items, UiItemIconItems,
                         ::testing::Values(IconCase{"Coin", ItemID::COIN, 0xF2B630},
                                           IconCase{"Gem", ItemID::GEM, 0x45D3E8}),
                         [](const ::testing::TestParamInfo<IconCase>& p) { return std::string(p.param.name); });

// The triangles are kept from frame to frame: a change of colour or size must not draw stale ones.
TEST_F(UiItemIcon, CutsItsTrianglesAgainWhenItsColourOrSizeChanges) {
  ASSERT_TRUE(icon->SetItem(ItemID::COIN));
  Draw();
  // A copy is needed here, because the next Draw builds the icon's mesh again.
  const std::vector<engine::Vertex> first = icon->mesh();

  icon->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.5f});
  Draw();
  ASSERT_EQ(icon->mesh().size(), first.size());
  // The tint multiplies the drawing's own alpha and does not replace it, so the first vertex keeps
  // half of what it had.
  EXPECT_FLOAT_EQ(icon->mesh().front().color.a, 0.5f * first.front().color.a);

  icon->GetComponent<engine::RectTransform>()->SetSizeDelta({240.0f, 160.0f});
  Draw();
  const auto widest = std::max_element(icon->mesh().begin(), icon->mesh().end(),
                                       [](const auto& a, const auto& b) { return a.position.x < b.position.x; });
  // The height of 160 now sets the scale, so the square reaches x = 80 where it used to end at 40.
  // A vertex past 40.5 cannot come from the old triangles.
  EXPECT_GT(widest->position.x, 40.5f);
}

TEST_F(UiItemIcon, AnItemWithoutAnIconDrawsNothing) {
  EXPECT_FALSE(icon->SetItem(ItemID::None));
  Draw();
  EXPECT_EQ(list.TriangleCount(), 0u);
}

}  // namespace
}  // namespace game
