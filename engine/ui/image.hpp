#pragma once

#include <optional>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace engine {

// A flat vector shape filling its rect: a rectangle (optionally with rounded corners) or an
// ellipse, in `color` with an optional vertical gradient, outline and drop shadow. A Filled
// image shows only `fillAmount` of itself, cut horizontally, vertically or as a 360-degree
// sweep around the rect's centre. A raycast target by default (its whole rect catches taps).
class Image : public UiGraphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class Shape { Rectangle, Ellipse };
  // fillOrigin values per method.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  Image() : UiGraphic(true) {}

  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  // Shown fraction when Filled, 0..1 (clamped).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Where the fill starts: an OriginHorizontal, OriginVertical or Origin360 value for the method.
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  // Radial360 only: the sweep runs clockwise from the origin (true, the default) or counter-clockwise.
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // Makes the image Filled with `method` from `origin` (one call for the common case).
  void SetFilled(FillMethod method, int origin, float amount);

  Shape shape() const { return shape_; }
  void SetShape(Shape shape) { shape_ = shape; }
  // Corner radius of a Rectangle in canvas units (ART.md panels use about 28); clamped to half
  // the shorter side.
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius; }
  // Colour at the top edge, blending down to color() at the bottom; clear (the default) means flat.
  Color gradientTop() const { return gradientTop_; }
  void SetGradientTop(Color top) { gradientTop_ = top; }
  // A band of `width` canvas units around the outside of the whole shape (not cut by the fill); 0 = none.
  void SetOutline(Color color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
  }
  // A copy of the (filled) shape behind it, moved by `offset` canvas units; clear colour = none.
  void SetShadow(Color color, Vector2 offset) {
    shadowColor_ = color;
    shadowOffset_ = offset;
  }

  // The image's triangles for `rect` in local units, untinted; `pixelsPerUnit` sets how finely
  // curves are cut. Used by Populate; public so layouts and tests can look at the geometry.
  void Tessellate(const UiRect& rect, float pixelsPerUnit, std::vector<Vertex>& out) const;

  void Populate(UiDrawContext& context) override;

 private:
  void Outline(const UiRect& rect, float radius, int segments, std::vector<Vector2>& out) const;
  // The filled part as convex pieces; true when the whole shape shows (`pieces` is then left as
  // it was, unused).
  bool FillPieces(const UiRect& rect, std::vector<std::vector<Vector2>>& pieces) const;

  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  Shape shape_ = Shape::Rectangle;
  float cornerRadius_ = 0.0f;
  Color gradientTop_ = Color::Clear();
  Color outlineColor_ = Color::Clear();
  float outlineWidth_ = 0.0f;
  Color shadowColor_ = Color::Clear();
  Vector2 shadowOffset_;
  mutable std::vector<Vector2> outline_;
  mutable std::vector<Vector2> scratch_;
  mutable std::vector<std::vector<Vector2>> pieces_;
  // Everything the mesh is cut from: a frame that changes none of it draws last frame's mesh.
  struct MeshKey {
    UiRect rect;
    float pixelsPerUnit = 0.0f;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 0.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Shape shape = Shape::Rectangle;
    float cornerRadius = 0.0f;
    Color color, gradientTop, outlineColor, shadowColor;
    float outlineWidth = 0.0f;
    Vector2 shadowOffset;
    bool operator==(const MeshKey&) const = default;
  };
  std::vector<Vertex> mesh_;
  std::optional<MeshKey> meshKey_;
};

}  // namespace engine
