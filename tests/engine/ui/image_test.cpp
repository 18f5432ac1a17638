/*
 * Checks the triangles an image produces for its fills, corners, ellipse, outline, shadow and
 * gradient. Most tests call Tessellate directly on a fixed rect and judge the mesh by two measures
 * together: its total area and the bounds its vertices stay in. The last two go through a canvas
 * and Step(), to check the conversion to pixels and the mesh kept between frames. For reused
 * storage and kept meshes, the reference is a newly created image given the same settings, so no
 * expected vertices are written out by hand.
 */
#include "engine/ui/image.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ui/ui_geometry.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Image;
using engine::UiRect;
using engine::Vector2;
using engine::Vertex;

namespace {

// Centred on the origin, so halves and quarters meet at x = 0 and y = 0 and can be tested by sign.
const UiRect kRect{{-100, -50}, {100, 50}};
constexpr float kArea = 200.0f * 100.0f;

// Reads the vertices as a plain triangle list. The absolute value makes winding irrelevant, and
// overlapping triangles count twice, so a shape drawn over itself shows up as too much area.
float Area(const std::vector<Vertex>& v) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3)
    area += 0.5f * std::fabs(Vector2::Cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position));
  return area;
}

// Every corner lies in `r` (with a little slack for rounding).
void ExpectInside(const std::vector<Vertex>& v, const UiRect& r, const std::string& what) {
  // Checking vertices is enough: a rect is convex, so a triangle whose corners are inside is
  // inside as a whole.
  for (const Vertex& p : v) {
    EXPECT_GE(p.position.x, r.min.x - 1e-3f) << what;
    EXPECT_LE(p.position.x, r.max.x + 1e-3f) << what;
    EXPECT_GE(p.position.y, r.min.y - 1e-3f) << what;
    EXPECT_LE(p.position.y, r.max.y + 1e-3f) << what;
  }
}

// One row of the fill table. `origin` is an int because each fill method has its own origin enum,
// and the setter takes the number.
struct FillCase {
  std::string name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  UiRect half;  // where the half fill must lie
};

}  // namespace

class UiImageFill : public ui_test::UiFixture {
 protected:
  Image* image = nullptr;
  // The rect is passed to Tessellate by hand, so these tests need neither a canvas nor a frame.
  void SetUp() override { image = engine::GameObject::Create("image")->AddComponent<Image>(); }

  // Starts from an empty vector on each call, so the result holds this tessellation alone.
  std::vector<Vertex> Mesh(float ppu = 1.0f) const {
    std::vector<Vertex> v;
    image->Tessellate(kRect, ppu, v);
    return v;
  }
};

TEST_F(UiImageFill, NothingAHalfAndAllForEveryMethodAndOrigin) {
  using M = Image::FillMethod;
  const UiRect left{{-100, -50}, {0, 50}}, right{{0, -50}, {100, 50}};
  const UiRect bottom{{-100, -50}, {100, 0}}, top{{-100, 0}, {100, 50}};
  const std::vector<FillCase> cases = {
      {"horizontal from the left", M::Horizontal, static_cast<int>(Image::OriginHorizontal::Left), true, left},
      {"horizontal from the right", M::Horizontal, static_cast<int>(Image::OriginHorizontal::Right), true, right},
      {"vertical from the bottom", M::Vertical, static_cast<int>(Image::OriginVertical::Bottom), true, bottom},
      {"vertical from the top", M::Vertical, static_cast<int>(Image::OriginVertical::Top), true, top},
      // Clockwise from the bottom passes the left side; counter-clockwise the right.
      {"radial from the bottom, clockwise", M::Radial360, static_cast<int>(Image::Origin360::Bottom), true, left},
      {"radial from the bottom, counter-clockwise", M::Radial360, static_cast<int>(Image::Origin360::Bottom), false,
       right},
      {"radial from the top, clockwise", M::Radial360, static_cast<int>(Image::Origin360::Top), true, right},
      {"radial from the right, clockwise", M::Radial360, static_cast<int>(Image::Origin360::Right), true, bottom},
      {"radial from the left, clockwise", M::Radial360, static_cast<int>(Image::Origin360::Left), true, top},
  };
  for (const FillCase& c : cases) {
    image->SetFilled(c.method, c.origin, 0.0f);
    // Set for every row because all rows share one image, and a counter-clockwise row would
    // otherwise affect those after it.
    image->SetFillClockwise(c.clockwise);
    // An amount of 0 must give no triangles at all, not ones of zero area.
    EXPECT_TRUE(Mesh().empty()) << c.name << " at 0";

    image->SetFillAmount(0.5f);
    const auto half = Mesh();
    // Area and bounds together pin the shape down: half of 20000 is 10000, which is exactly the
    // area of the expected half, so the mesh has to fill it.
    EXPECT_NEAR(Area(half), 0.5f * kArea, 1.0f) << c.name << " at 0.5";
    ExpectInside(half, c.half, c.name + " at 0.5");

    image->SetFillAmount(1.0f);
    const auto full = Mesh();
    EXPECT_NEAR(Area(full), kArea, 1.0f) << c.name << " at 1";
    ExpectInside(full, kRect, c.name + " at 1");
  }
}

TEST_F(UiImageFill, PartialFillsCoverTheirShareOfTheRect) {
  // 0.3 of the 200 x 100 rect is an area of 6000.
  image->SetFilled(Image::FillMethod::Horizontal, 0, 0.3f);
  EXPECT_NEAR(Area(Mesh()), 0.3f * kArea, 1.0f);
  // A quarter turn from the bottom, clockwise, is the bottom-left quarter of a rectangle.
  image->SetFilled(Image::FillMethod::Radial360, static_cast<int>(Image::Origin360::Bottom), 0.25f);
  const auto quarter = Mesh();
  EXPECT_NEAR(Area(quarter), 0.25f * kArea, 1.0f);
  ExpectInside(quarter, {{-100, -50}, {0, 0}}, "quarter");
  // Three quarters leave exactly the bottom-right quarter empty.
  image->SetFillAmount(0.75f);
  const auto most = Mesh();
  EXPECT_NEAR(Area(most), 0.75f * kArea, 1.0f);
  // The slack lets vertices sit on the two axes bordering the empty quarter. A triangle could
  // still cross it without a corner inside, which the area check of 15000 would show.
  for (const Vertex& v : most) EXPECT_FALSE(v.position.x > 1e-3f && v.position.y < -1e-3f);
  // A Simple image ignores the amount.
  image->SetType(Image::Type::Simple);
  EXPECT_NEAR(Area(Mesh()), kArea, 1.0f);
}

TEST_F(UiImageFill, AnImageRefilledFrameAfterFrameDrawsWhatAFreshOneWould) {
  // The fill is cut in storage kept from the frame before: no step may show a piece of an
  // earlier one.
  struct Fill {
    Image::FillMethod method;
    float amount;
  };
  using M = Image::FillMethod;
  // The amounts go up, down, to nothing and back, then the method changes twice, so the kept
  // storage has to shrink, empty, grow and change shape.
  const std::vector<Fill> fills = {{M::Horizontal, 0.2f}, {M::Horizontal, 0.7f}, {M::Horizontal, 1.0f},
                                   {M::Horizontal, 0.4f}, {M::Horizontal, 0.0f}, {M::Horizontal, 0.5f},
                                   {M::Vertical, 0.3f},   {M::Radial360, 0.6f},  {M::Horizontal, 0.9f}};
  // Rounded corners and a shadow give the fill more vertices and a second copy of the shape to
  // cut. Returning the image lets the call wrap its creation.
  const auto styled = [](Image* i) {
    i->SetCornerRadius(20.0f);
    i->SetShadow(engine::Color::Black(), {0, -4});
    return i;
  };
  styled(image);
  for (const Fill& step : fills) {
    // A new image per step has no earlier frame behind it, so it cannot hold leftovers.
    Image* fresh = styled(engine::GameObject::Create("fresh")->AddComponent<Image>());
    image->SetFilled(step.method, 0, step.amount);
    fresh->SetFilled(step.method, 0, step.amount);
    std::vector<Vertex> reused;
    image->Tessellate(kRect, 1.0f, reused);
    std::vector<Vertex> made;
    fresh->Tessellate(kRect, 1.0f, made);
    const std::string at = std::to_string(static_cast<int>(step.method)) + " at " + std::to_string(step.amount);
    // Stops on a size mismatch, because the loop below indexes both meshes by the same count.
    ASSERT_EQ(reused.size(), made.size()) << at;
    // Exact equality is fair here: both images go through the same arithmetic with the same
    // inputs.
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(reused[i].position, made[i].position) << at;
  }
}

TEST_F(UiImageFill, RoundedAndRoundShapesStayInsideTheirRect) {
  image->SetCornerRadius(28.0f);
  const auto rounded = Mesh(4.0f);
  ExpectInside(rounded, kRect, "rounded");
  // Four corner squares of 28 lose (4 - pi) * 28^2 between them (less a little for the chords).
  const float lost = (4.0f - std::numbers::pi_v<float>)*28.0f * 28.0f;
  // About 0.858 * 784 = 673 is lost. Straight chords run inside the true arc and remove slightly
  // more, hence the margin of 5 percent of that loss.
  EXPECT_NEAR(Area(rounded), kArea - lost, 0.05f * lost);
  // The corner radius stays set, so this cuts the rounded shape. No direction is given, and the
  // right half is expected because fills run clockwise by default.
  image->SetFilled(Image::FillMethod::Radial360, static_cast<int>(Image::Origin360::Top), 0.5f);
  const auto halfRounded = Mesh(4.0f);
  ExpectInside(halfRounded, {{0, -50}, {100, 50}}, "half rounded");
  EXPECT_NEAR(Area(halfRounded), 0.5f * Area(rounded), 1.0f);

  // Going back to Simple removes the half fill; otherwise the ellipse would be measured cut.
  image->SetType(Image::Type::Simple);
  image->SetShape(Image::Shape::Ellipse);
  const auto ellipse = Mesh(1.0f);
  ExpectInside(ellipse, kRect, "ellipse");
  const float ellipseArea = std::numbers::pi_v<float> * 100.0f * 50.0f;
  // The exact area is about 15708, and the 1 percent margin covers the curve being drawn as
  // chords.
  EXPECT_NEAR(Area(ellipse), ellipseArea, 0.01f * ellipseArea);
  image->SetFilled(Image::FillMethod::Radial360, static_cast<int>(Image::Origin360::Bottom), 0.5f);
  const auto halfEllipse = Mesh(1.0f);
  ExpectInside(halfEllipse, {{-100, -50}, {0, 50}}, "half ellipse");
  EXPECT_NEAR(Area(halfEllipse), 0.5f * Area(ellipse), 1.0f);
}

TEST_F(UiImageFill, OutlineRingsTheWholeShapeAndShadowSitsBehind) {
  const engine::Color dark = engine::Color::FromHex(0x101010);
  image->SetOutline(dark, 6.0f);
  // Only the fill is halved; the outline is expected to keep its full ring.
  image->SetFilled(Image::FillMethod::Horizontal, 0, 0.5f);
  const auto v = Mesh();
  // The band is outside the rect and all the way round it, whatever the fill.
  ExpectInside(v, {{-106, -56}, {106, 56}}, "outlined");
  float band = 0.0f;
  float fill = 0.0f;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    // Copies out one triangle so that Area can be reused, then adds it to the band or the fill by
    // the colour of its first vertex. This works only while the outline colour differs from the
    // image's.
    const std::vector<Vertex> tri(v.begin() + static_cast<std::ptrdiff_t>(i),
                                  v.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    (v[i].color == dark ? band : fill) += Area(tri);
  }
  // Six units on each side make 212 x 112 = 23744; less the rect's 20000, the ring is 3744.
  EXPECT_NEAR(band, 212.0f * 112.0f - kArea, 1.0f);
  EXPECT_NEAR(fill, 0.5f * kArea, 1.0f);

  // The outline must go first, as it shares its colour with the shadow and would widen the bounds
  // measured below.
  image->SetOutline(engine::Color::Clear(), 0.0f);
  image->SetType(Image::Type::Simple);
  image->SetShadow(dark, {0, -10});
  const auto shadowed = Mesh();
  ASSERT_FALSE(shadowed.empty());
  EXPECT_EQ(shadowed.front().color, dark);  // drawn first, so underneath
  std::vector<Vector2> shadow;
  for (const Vertex& s : shadowed)
    if (s.color == dark) shadow.push_back(s.position);
  const UiRect shadowBounds = UiRect::Bounding(shadow);
  // The shadow is the rect moved down by 10: -50..50 becomes -60..40.
  EXPECT_NEAR(shadowBounds.min.y, -60.0f, 1e-3f);
  EXPECT_NEAR(shadowBounds.max.y, 40.0f, 1e-3f);
  // The shadow is a full copy, not just the visible strip. Area counts the overlap twice, so
  // shadow and face add up to 40000.
  EXPECT_NEAR(Area(shadowed), 2.0f * kArea, 1.0f);
}

TEST_F(UiImageFill, GradientRunsFromTheColourAtTheBottomToTheTopColour) {
  image->SetColor(engine::Color::FromHex(0x3A8DDE));
  image->SetGradientTop(engine::Color::White());
  for (const Vertex& v : Mesh()) {
    // A plain rect has vertices only on its top and bottom edges, so each is exactly one end of
    // the gradient and no blended colour has to be worked out.
    const engine::Color expected = v.position.y > 0 ? engine::Color::White() : engine::Color::FromHex(0x3A8DDE);
    EXPECT_EQ(v.color, expected);
  }
}

TEST_F(UiImageFill, ACanvasDrawsTheImageInPixelsAtItsRect) {
  engine::Canvas* canvas = MakeCanvas();
  Image* shown = MakeImage("shown", canvas->transform(), {200, 100}, {100, 200}, engine::Color::FromHex(0x4CC36B));
  shown->SetFilled(Image::FillMethod::Vertical, 0, 0.5f);
  Step();
  const engine::DrawList& list = engine.drawList();
  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_EQ(list.items()[0].space, engine::DrawSpace::Screen);
  std::vector<Vector2> points;
  for (const Vertex& v : list.vertices()) points.push_back(v.position);
  // Canvas (540 + 100 +- 100, 960 + 200 - 50 .. + 0) at half a pixel per unit.
  const UiRect bounds = UiRect::Bounding(points);
  EXPECT_NEAR(bounds.min.x, 270.0f, 1e-3f);
  EXPECT_NEAR(bounds.max.x, 370.0f, 1e-3f);
  // Pixel y runs down, so the smaller value is the fill's upper edge: canvas y 1160 gives (1920 -
  // 1160) / 2 = 380, and the lower edge at 1110 gives 405.
  EXPECT_NEAR(bounds.min.y, 380.0f, 1e-3f);
  EXPECT_NEAR(bounds.max.y, 405.0f, 1e-3f);
}

TEST_F(UiImageFill, ACanvasRedrawsTheImageWhenAnythingItIsCutFromChanges) {
  // The canvas keeps an image's mesh from frame to frame: after each change the frame must show
  // what a fresh image in the same state shows, and a frame with no change the same as before.
  engine::Canvas* canvas = MakeCanvas();
  Image* kept = MakeImage("kept", canvas->transform(), {200, 100});
  // Returns a copy, because the next Step changes the draw list while two frames still have to be
  // compared.
  auto frame = [&] {
    Step();
    return std::vector<Vertex>(engine.drawList().vertices().begin(), engine.drawList().vertices().end());
  };
  struct Change {
    std::string name;
    std::function<void(Image*)> apply;
  };
  // Changes pile up in this order, so each is tested on top of the earlier ones. "nothing" checks
  // an idle frame, and "fill again" changes the amount alone.
  const std::vector<Change> changes = {
      {"nothing", [](Image*) {}},
      {"colour", [](Image* i) { i->SetColor(engine::Color::FromHex(0xD8433B)); }},
      {"size",
       [](Image* i) {
         // The size belongs to the RectTransform, not the image, so the canvas must notice a
         // change that no image setter reported.
         auto* rect = i->gameObject().GetComponent<engine::RectTransform>();
         ASSERT_NE(rect, nullptr);
         rect->SetSizeDelta({260, 90});
       }},
      {"corners", [](Image* i) { i->SetCornerRadius(24.0f); }},
      {"outline", [](Image* i) { i->SetOutline(engine::Color::Black(), 4.0f); }},
      {"shadow", [](Image* i) { i->SetShadow(engine::Color::Black(), {0, -6}); }},
      {"gradient", [](Image* i) { i->SetGradientTop(engine::Color::White()); }},
      {"fill", [](Image* i) { i->SetFilled(Image::FillMethod::Radial360, 2, 0.4f); }},
      {"fill again", [](Image* i) { i->SetFillAmount(0.8f); }},
      {"ellipse", [](Image* i) { i->SetShape(Image::Shape::Ellipse); }},
  };
  // Draws once before any change, so that the first comparison already uses a mesh kept from an
  // earlier frame.
  frame();
  std::vector<Change> applied;
  for (const Change& change : changes) {
    change.apply(kept);
    applied.push_back(change);
    // Taken while `kept` is the only active image; it is hidden next so that the fresh one is
    // drawn alone.
    const std::vector<Vertex> drawn = frame();
    // A fresh image, alone on the canvas (the earlier fresh ones are put away), with every change
    // so far.
    kept->gameObject().SetActive(false);
    Image* fresh = MakeImage("fresh", canvas->transform(), {200, 100});
    // Replays the whole list, the current change included, in the original order.
    for (const Change& earlier : applied) earlier.apply(fresh);
    const std::vector<Vertex> wanted = frame();
    // Hidden images stay in the scene, so without this the next frame would also contain this
    // one's vertices.
    fresh->gameObject().SetActive(false);
    kept->gameObject().SetActive(true);
    ASSERT_EQ(drawn.size(), wanted.size()) << "after " << change.name;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].position, wanted[i].position) << "after " << change.name;
      EXPECT_EQ(drawn[i].color, wanted[i].color) << "after " << change.name;
    }
  }
}
