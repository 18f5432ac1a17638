/*
 * Tests icon recipes, which are lists of shapes in a 100 x 100 box, from JSON text to coloured
 * vertices. A helper parses a shape list into a recipe and collects faults. Tessellation then fits
 * the box into a target frame and appends vertices, whose extents the tests compare with worked
 * positions. Faulty shapes are dropped at parsing, so they never reach tessellation.
 */
#include "config/icon_recipe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/json_reader.hpp"

namespace game {
namespace {

using engine::Vector2;
using engine::Vertex;

// Wraps the list in a document under the name shapes, which is why the expected faults begin with
// "icons.json: shapes[0]". If the text does not parse or the field is absent, the recipe comes
// back with no shapes.
IconRecipe Recipe(const char* shapes, std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  IconRecipe recipe;
  const std::optional<engine::JsonValue> doc = reader.Parse("{\"shapes\": " + std::string(shapes) + "}", "icons.json");
  if (const std::optional<engine::JsonValue> list = doc ? doc->Field("shapes") : std::nullopt)
    recipe.shapes = IconRecipe::ShapesFromJson(*list);
  return recipe;
}

// The limits start inverted, so the first vertex replaces both. An empty vertex list leaves min
// above max.
struct Bounds {
  Vector2 min{1e9f, 1e9f};
  Vector2 max{-1e9f, -1e9f};
};

Bounds Of(const std::vector<Vertex>& v) {
  Bounds b;
  for (const Vertex& p : v) {
    b.min = {std::min(b.min.x, p.position.x), std::min(b.min.y, p.position.y)};
    b.max = {std::max(b.max.x, p.position.x), std::max(b.max.y, p.position.y)};
  }
  return b;
}

TEST(ConfigIconRecipe, BoxIsFittedIntoTheFrameKeepingItSquare) {
  std::vector<std::string> faults;
  // A full-box square, and a small marker in the box's top-left corner.
  const IconRecipe recipe = Recipe(R"([
    {"type": "rect", "min": [0, 0], "max": [100, 100], "color": "#102030"},
    {"type": "rect", "min": [0, 90], "max": [10, 100], "color": "#FF0000"}])",
                                   faults);
  ASSERT_TRUE(faults.empty()) << faults.front();
  struct Case {
    const char* what;
    IconRecipe::Frame frame;
    Bounds box;     // where the whole box lands
    Bounds marker;  // where the top-left marker lands
  };
  // The box is scaled by the tighter side and centred along the other. In the world row the scale
  // is 1/100 and the spare width of 1 is split, giving x from 0.5 to 1.5. In the screen row the
  // scale is 1 and the spare height of 100 is split, giving y from 70 to 170. The marker spans 90
  // to 100 in box y, which becomes 70 to 80 once y is flipped.
  const Case cases[] = {
      // World units, y up: a 2 x 1 rect centres a 1 x 1 box.
      {"world", {{0, 0}, {2, 1}, false}, {{0.5f, 0}, {1.5f, 1}}, {{0.5f, 0.9f}, {0.6f, 1}}},
      // Screen pixels, y down: the box's top is the frame's smaller y.
      {"screen", {{10, 20}, {110, 220}, true}, {{10, 70}, {110, 170}}, {{10, 70}, {20, 80}}},
  };
  for (const Case& c : cases) {
    std::vector<Vertex> out;
    recipe.Tessellate(out, c.frame);
    // Each rect gives six vertices, and shapes are emitted in recipe order. The split at 6 below
    // depends on both.
    ASSERT_EQ(out.size(), 12u) << c.what;  // two plain rects
    const std::vector<Vertex> whole(out.begin(), out.begin() + 6);
    const std::vector<Vertex> marker(out.begin() + 6, out.end());
    for (const auto& [got, want] : {std::pair{Of(whole), c.box}, std::pair{Of(marker), c.marker}}) {
      EXPECT_NEAR(got.min.x, want.min.x, 1e-4f) << c.what;
      EXPECT_NEAR(got.min.y, want.min.y, 1e-4f) << c.what;
      EXPECT_NEAR(got.max.x, want.max.x, 1e-4f) << c.what;
      EXPECT_NEAR(got.max.y, want.max.y, 1e-4f) << c.what;
    }
    EXPECT_EQ(marker[0].color, engine::Color::FromHex(0xFF0000)) << c.what;
  }
  std::vector<Vertex> none;
  // Both corners have x = 5, so the fitted scale would be zero.
  recipe.Tessellate(none, {{5, 5}, {5, 40}, false});
  EXPECT_TRUE(none.empty()) << "a frame without width draws nothing";
}

TEST(ConfigIconRecipe, CurvesFollowTheFrameTolerance) {
  std::vector<std::string> faults;
  const IconRecipe recipe = Recipe(R"([{"type": "circle", "at": [50, 50], "r": 40, "color": "#FFFFFF"}])", faults);
  std::vector<Vertex> coarse, fine;
  // The frame's fourth value is the curve tolerance. Only it differs between the two calls, and a
  // looser tolerance must give fewer vertices. Comparing sizes rather than exact counts leaves the
  // segment formula free to change.
  recipe.Tessellate(coarse, {{0, 0}, {64, 64}, true, 2.0f});
  recipe.Tessellate(fine, {{0, 0}, {64, 64}, true, 0.1f});
  EXPECT_LT(coarse.size(), fine.size());
}

TEST(ConfigIconRecipe, FaultyShapesAreNamedAndLeftOut) {
  struct Case {
    const char* shape;
    const char* fault;
  };
  // Each row holds a single shape, hence index 0 throughout. In the rect row only x is wrong,
  // since 40 is less than 50 while 60 is above 50, and that is enough to reject it.
  const Case cases[] = {
      {R"({"type": "star", "at": [1, 1], "color": "#FFFFFF"})",
       "icons.json: shapes[0].type: \"star\" is not a shape (polygon, circle, ellipse, capsule, line, polyline, rect, "
       "gradient, ring, arc)"},
      {R"({"type": "circle", "at": [50, 150], "r": 3, "color": "#FFFFFF"})",
       "icons.json: shapes[0].at: lies outside the 100 x 100 icon box"},
      {R"({"type": "ring", "at": [50, 50], "r": 10, "inner": 12, "color": "#FFFFFF"})",
       "icons.json: shapes[0].inner: must be below r"},
      {R"({"type": "polygon", "points": [[0, 0], [10, 0]], "color": "#FFFFFF"})",
       "icons.json: shapes[0].points: must hold at least 3 points"},
      {R"({"type": "line", "points": [[0, 0], [10, 0]], "width": 2, "color": "white"})",
       "icons.json: shapes[0].color: \"white\" is not a colour like \"#RRGGBB\" or \"#RRGGBBAA\""},
      {R"({"type": "rect", "min": [50, 50], "max": [40, 60], "color": "#FFFFFF"})",
       "icons.json: shapes[0].max: must lie above and right of min"},
      {R"({"type": "circle", "at": [50, 50], "r": 3, "colour": "#FFFFFF"})",
       "icons.json: shapes[0].colour: unknown field"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    const IconRecipe recipe = Recipe((std::string("[") + c.shape + "]").c_str(), faults);
    EXPECT_TRUE(recipe.shapes.empty()) << c.shape;
    ASSERT_FALSE(faults.empty()) << c.shape;
    // Later faults are not compared: the row with the misspelt colour field also lacks the real
    // one, but the unknown field must be named first.
    EXPECT_EQ(faults[0], c.fault);
  }
}

}  // namespace
}  // namespace game
