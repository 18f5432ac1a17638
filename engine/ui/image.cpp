/*
 * Builds triangle meshes for flat shapes with partial fills, gradients, outlines and shadows.
 * Populate gathers every input into a MeshKey and calls Tessellate only when it differs from the
 * last one. Tessellate traces the outline, has FillPieces cut it, then appends shadow, outline
 * band and fill in that order, so later parts cover earlier ones. outline_, scratch_ and pieces_
 * are mutable buffers reused between calls, so even the const methods must not run on one Image
 * from two threads at once.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/render/shapes.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

namespace {
// Degrees counter-clockwise from the right-hand side; an origin outside the enum counts as Bottom.
float StartAngle(int origin) {
  switch (static_cast<Image::Origin360>(origin)) {
    case Image::Origin360::Right:
      return 0.0f;
    case Image::Origin360::Top:
      return 90.0f;
    case Image::Origin360::Left:
      return 180.0f;
    case Image::Origin360::Bottom:
    default:
      return -90.0f;
  }
}

UiRect Inflate(const UiRect& r, float by) { return {r.min - Vector2{by, by}, r.max + Vector2{by, by}}; }
}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetFilled(FillMethod method, int origin, float amount) {
  type_ = Type::Filled;
  fillMethod_ = method;
  fillOrigin_ = origin;
  SetFillAmount(amount);
}

void Image::Outline(const UiRect& rect, float radius, int segments, std::vector<Vector2>& out) const {
  if (shape_ == Shape::Ellipse) {
    UiGeometry::EllipseOutline(out, rect, segments);
  } else {
    UiGeometry::RoundedRectOutline(out, rect, radius, segments);
  }
}

bool Image::FillPieces(const UiRect& rect, std::vector<std::vector<Vector2>>& pieces) const {
  if (type_ == Type::Simple || fillAmount_ >= 1.0f) return true;
  if (fillAmount_ <= 0.0f) {
    // False tells the caller to draw from pieces, so pieces left from an earlier fill must go.
    pieces.clear();
    return false;
  }
  const float a = fillAmount_;
  // A straight cut leaves one piece, cut in the storage of the last frame's: a bar that fills
  // over many frames allocates nothing on the way.
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      const bool fromRight = fillOrigin_ == static_cast<int>(OriginHorizontal::Right);
      // For x from 0 to 200 and an amount of 0.25, the cut is at 50 from the left or 150 from the
      // right. The normal passed below points to the side that is kept.
      const float edge = fromRight ? rect.max.x - a * rect.Width() : rect.min.x + a * rect.Width();
      pieces.resize(1);
      pieces[0].assign(outline_.begin(), outline_.end());
      UiGeometry::ClipToHalfPlane(pieces[0], {edge, 0.0f}, {fromRight ? 1.0f : -1.0f, 0.0f}, scratch_);
      break;
    }
    case FillMethod::Vertical: {
      const bool fromTop = fillOrigin_ == static_cast<int>(OriginVertical::Top);
      const float edge = fromTop ? rect.max.y - a * rect.Height() : rect.min.y + a * rect.Height();
      pieces.resize(1);
      pieces[0].assign(outline_.begin(), outline_.end());
      UiGeometry::ClipToHalfPlane(pieces[0], {0.0f, edge}, {0.0f, fromTop ? 1.0f : -1.0f}, scratch_);
      break;
    }
    case FillMethod::Radial360:
      pieces.clear();
      // The sign sets the direction: 0.25 clockwise from Top starts at 90 and sweeps -90, covering
      // the upper right quarter. A sweep beyond 180 degrees is not convex, so the result may need
      // several pieces.
      UiGeometry::ClipToWedge(outline_, rect.Center(), StartAngle(fillOrigin_), (fillClockwise_ ? -360.0f : 360.0f) * a,
                              pieces);
      break;
  }
  // Fewer than three points enclose no area and cannot form a triangle.
  std::erase_if(pieces, [](const std::vector<Vector2>& p) { return p.size() < 3; });
  return false;
}

void Image::Tessellate(const UiRect& rect, float pixelsPerUnit, std::vector<Vertex>& out) const {
  // Written as negations so that a NaN size is rejected too.
  if (!(rect.Width() > 0.0f) || !(rect.Height() > 0.0f)) return;
  const float ppu = std::max(pixelsPerUnit, 1e-3f);
  float radius = 0.0f;
  int segments = 0;
  if (shape_ == Shape::Ellipse) {
    // The longer half-axis in pixels decides the count, so the wider curve is still smooth enough.
    segments = Shapes::SegmentsFor(0.5f * std::max(rect.Width(), rect.Height()) * ppu, Shapes::kPixelTolerance);
  } else {
    radius = std::clamp(cornerRadius_, 0.0f, 0.5f * std::min(rect.Width(), rect.Height()));
    if (radius * ppu < 0.5f) radius = 0.0f;  // under a pixel a rounded corner is a square one
    // SegmentsFor counts a full circle and each corner is a quarter of it: 24 becomes 6. Tiny
    // results are raised to 1.
    segments = std::max(1, Shapes::SegmentsFor(radius * ppu, Shapes::kPixelTolerance) / 4);
  }
  outline_.clear();
  Outline(rect, radius, segments, outline_);
  // The whole shape is drawn straight from its outline; only a partial fill is cut into pieces.
  const bool whole = FillPieces(rect, pieces_);
  auto forEachPiece = [&](auto&& draw) {
    if (whole) {
      draw(outline_);
    } else {
      for (const auto& piece : pieces_) draw(piece);
    }
  };

  if (shadowColor_.a > 0.0f) {
    forEachPiece([&](const std::vector<Vector2>& piece) {
      // FillPieces has finished with scratch_ by now, and the outline step below clears it before
      // its own use.
      scratch_.assign(piece.begin(), piece.end());
      for (Vector2& p : scratch_) p += shadowOffset_;
      UiGeometry::FanConvex(out, scratch_, rect, shadowColor_, shadowColor_);
    });
  }
  if (outlineWidth_ > 0.0f && outlineColor_.a > 0.0f) {
    scratch_.clear();
    // The radius grows by the band's width to keep the band even round the corners, while square
    // corners stay square. Using the same segment count cuts both rings alike.
    Outline(Inflate(rect, outlineWidth_), radius > 0.0f ? radius + outlineWidth_ : 0.0f, segments, scratch_);
    UiGeometry::Band(out, outline_, scratch_, outlineColor_);
  }
  const Color top = gradientTop_.a > 0.0f ? gradientTop_ : color();
  forEachPiece([&](const std::vector<Vector2>& piece) { UiGeometry::FanConvex(out, piece, rect, color(), top); });
}

void Image::Populate(UiDrawContext& context) {
  if (context.tint().a <= 0.0f) return;
  if (color().a <= 0.0f && gradientTop_.a <= 0.0f && outlineColor_.a <= 0.0f && shadowColor_.a <= 0.0f) return;
  // The tint is left out of the key because the mesh is untinted, so a fade does not rebuild it.
  // The larger axis scale is taken so that curves are fine enough in both directions.
  const MeshKey key{context.rect(), std::max(context.pixelsPerUnitX(), context.pixelsPerUnitY()), type_, fillMethod_,
                    fillAmount_, fillOrigin_, fillClockwise_, shape_, cornerRadius_, color(), gradientTop_,
                    outlineColor_, shadowColor_, outlineWidth_, shadowOffset_};
  if (meshKey_ != key) {
    mesh_.clear();
    Tessellate(key.rect, key.pixelsPerUnit, mesh_);
    meshKey_ = key;
  }
  context.AddLocalTriangles(mesh_);
}

}  // namespace engine
