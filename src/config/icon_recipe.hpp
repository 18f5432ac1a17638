#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/platform/json_value.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/shapes.hpp"

namespace game {

// An item icon as a list of vector shapes drawn in order, authored in a 100 x 100 box with y up
// (0,0 bottom-left). A colour is written "#RRGGBB[AA]" or "$slot", a slot of a palette, so one
// drawing (a bow, a figure) serves many items in different colours.
class IconRecipe {
 public:
  // The side of the authoring box.
  static constexpr float kBoxSize = 100.0f;

  // Named colours that fill the "$slot" colours of shapes.
  using Palette = std::map<std::string, engine::Color, std::less<>>;

  struct Shape {
    enum class Kind { Polygon, Circle, Ellipse, Capsule, Line, Polyline, Rect, Gradient, Ring, Arc };
    Kind kind = Kind::Circle;
    // Polygon and polyline: the outline; line and capsule: the two ends; rect and gradient: min
    // and max corners; circle, ellipse, ring and arc: the centre.
    std::vector<engine::Vector2> points;
    float radius = 0.0f;       // circle, capsule, ring and arc (outer), rect corners
    float innerRadius = 0.0f;  // ring and arc
    engine::Vector2 radii;     // ellipse half-widths
    float width = 0.0f;        // line and polyline
    float fromDegrees = 0.0f;  // arc, counter-clockwise from +x
    float toDegrees = 0.0f;
    engine::Color color;     // fill; line start; gradient bottom
    engine::Color endColor;  // line end; gradient top
    std::string colorSlot;   // "$slot" names, empty for a literal colour
    std::string endColorSlot;
  };

  // Where an icon is drawn: the rect it fits into (aspect kept, centred), whether the target's y
  // grows downwards (screen pixels) and the chord error allowed on curves, in target units.
  struct Frame {
    engine::Vector2 min;
    engine::Vector2 max;
    bool yDown = false;
    float tolerance = engine::Shapes::kWorldTolerance;
  };

  std::vector<Shape> shapes;

  // Appends the icon's triangles to `out`, fitted into `frame`. Slots must have been filled.
  void Tessellate(std::vector<engine::Vertex>& out, const Frame& frame) const;
  // Fills every "$slot" colour from `palette`; a fault at field `key` of `owner` for each slot
  // it lacks (the palette may be missing there).
  bool FillSlots(const Palette& palette, const engine::JsonValue& owner, std::string_view key);

  // Reads an array of shapes; faulty shapes are left out and named in faults.
  static std::vector<Shape> ShapesFromJson(const engine::JsonValue& array);
  // Reads an object of slot name -> colour.
  static Palette PaletteFromJson(const engine::JsonValue& object);
};

}  // namespace game
