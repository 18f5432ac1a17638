/*
 * Tests how item icons are assembled from shared templates, palettes and shapes of their own.
 * Parsing resolves each row into a finished recipe, replacing colour slots such as $rim with real
 * colours, and the lookup by item returns that recipe. The first test follows one layered icon
 * through to its shape order and colours. The second swaps in single faulty rows and checks that
 * each is named and dropped.
 */
#include "config/sprite_manager.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

using engine::Color;
using Kind = IconRecipe::Shape::Kind;

// Both templates define the face slot with different colours, so the table can show which palette
// wins. The coin uses both templates and overrides face, while the gem uses disc alone with no
// override.
constexpr const char* kTable = R"({
  "iconTemplates": [
    {"name": "disc", "palette": {"face": "#111111", "rim": "#222222"},
     "shapes": [{"type": "circle", "at": [50, 50], "r": 40, "color": "$rim"},
                {"type": "circle", "at": [50, 50], "r": 35, "color": "$face"}]},
    {"name": "mark", "palette": {"face": "#999999", "mark": "#333333"},
     "shapes": [{"type": "rect", "min": [45, 45], "max": [55, 55], "color": "$mark"}]}
  ],
  "itemSprites": [
    {"name": "COIN", "ID": "COIN", "sprite": {"template": ["disc", "mark"], "palette": {"face": "#F2B630"},
      "under": [{"type": "ring", "at": [50, 50], "r": 48, "inner": 44, "color": "#FFFFFF"}],
      "shapes": [{"type": "line", "points": [[10, 10], [90, 90]], "width": 2, "color": "$rim"}]}},
    {"name": "GEM", "ID": "GEM", "sprite": {"template": "disc"}}
  ]
})";

TEST(ConfigSpriteManager, IconsLayerUnderTemplatesShapesWithTheirOwnColours) {
  std::vector<std::string> faults;
  const SpriteManager table = test::ParseAsset<SpriteManager>(kTable, faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  const IconRecipe* coin = table.GetSprite(ItemID::COIN);
  ASSERT_NE(coin, nullptr);
  ASSERT_EQ(coin->shapes.size(), 5u);
  // The five shapes are one from under, two from disc, one from mark and one of the icon's own.
  // The order matters because later shapes are drawn over earlier ones.
  const Kind order[] = {Kind::Ring, Kind::Circle, Kind::Circle, Kind::Rect, Kind::Line};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(coin->shapes[i].kind, order[i]) << i;
  // Three palettes offer a face colour here, from disc, mark and the icon, and the icon's is used.
  EXPECT_EQ(coin->shapes[2].color, Color::FromHex(0xF2B630)) << "the icon's palette wins";
  EXPECT_EQ(coin->shapes[1].color, Color::FromHex(0x222222)) << "the drawing's default";
  EXPECT_EQ(coin->shapes[3].color, Color::FromHex(0x333333)) << "a second drawing adds its slots";
  EXPECT_EQ(coin->shapes[4].color, Color::FromHex(0x222222)) << "own shapes use the drawings' slots";
  // Without overrides a drawing keeps its first palette: "disc" gives the face before "mark" does.
  EXPECT_EQ(table.GetSprite(ItemID::GEM)->shapes[1].color, Color::FromHex(0x111111));
  // DAY is a valid item without a row, so the lookup gives null rather than a substitute icon.
  EXPECT_EQ(table.GetSprite(ItemID::DAY), nullptr);
}

TEST(ConfigSpriteManager, FaultyRowsAreLeftOut) {
  struct Case {
    const char* row;
    const char* fault;
  };
  // In the first row both names are real items but they disagree, whereas COINS in the last row is
  // no item at all.
  const Case cases[] = {
      {R"({"name": "GEM", "ID": "COIN", "sprite": {"template": "disc"}})",
       "test.json: itemSprites[0].name: \"GEM\" does not match ID COIN"},
      {R"({"name": "COIN", "ID": "COIN", "sprite": {"template": "disk"}})",
       "test.json: itemSprites[0].sprite.template: no icon template named \"disk\""},
      {R"({"name": "COIN", "ID": "COIN", "sprite": {}})",
       "test.json: itemSprites[0].sprite: draws nothing: give a template or shapes"},
      {R"({"name": "COIN", "ID": "COINS", "sprite": {"template": "disc"}})",
       "test.json: itemSprites[0].ID: \"COINS\" is not an item"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = nlohmann::json::parse(kTable);
    // Only the rows are replaced. The templates stay, so "disc" still resolves and the single
    // fault in the row is the one reported, at index 0.
    doc["itemSprites"] = nlohmann::json::array({nlohmann::json::parse(c.row)});
    std::vector<std::string> faults;
    const SpriteManager table = test::ParseAsset<SpriteManager>(doc.dump(), faults);
    // A rejected row leaves no entry behind, not even one with an empty recipe.
    EXPECT_TRUE(table.itemSprites.empty()) << c.row;
    ASSERT_FALSE(faults.empty()) << c.row;
    EXPECT_EQ(faults[0], c.fault);
  }
}

}  // namespace
}  // namespace game
