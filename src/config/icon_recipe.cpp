/*
 * Turns icon drawings written as JSON into shapes, and shapes into vertices fitted to a target
 * rectangle. ShapesFromJson reads and checks the shapes; a colour may be literal or name a slot,
 * which FillSlots later replaces from a palette, so one drawing can serve several colourings.
 * Slots have to be filled before Tessellate, which uses only the colour fields and does not look
 * at slot names. Drawings live in a 100 x 100 box with y pointing up, and Tessellate maps that box
 * onto the frame.
 */
#include "config/icon_recipe.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/math/affine2.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {

namespace {

using Kind = IconRecipe::Shape::Kind;
using engine::Vector2;

struct KindName {
  Kind kind;
  std::string_view name;
};

// The written names of the kinds. A new kind also needs its name in the fault text of ReadShape, a
// case in the switches of ReadShape and Tessellate, and a look at PointsNeeded.
constexpr KindName kKinds[] = {
    {Kind::Polygon, "polygon"}, {Kind::Circle, "circle"},     {Kind::Ellipse, "ellipse"}, {Kind::Capsule, "capsule"},
    {Kind::Line, "line"},       {Kind::Polyline, "polyline"}, {Kind::Rect, "rect"},       {Kind::Gradient, "gradient"},
    {Kind::Ring, "ring"},       {Kind::Arc, "arc"},
};

// Shapes a little outside the box are allowed (a soft glow, a tip), far outside is a typo.
constexpr float kSlack = 10.0f;

// With a box of 100 and a slack of 10, each coordinate may run from -10 to 110, ends included. A
// NaN fails the comparisons and so counts as outside.
bool InBox(Vector2 p) {
  return p.x >= -kSlack && p.x <= IconRecipe::kBoxSize + kSlack && p.y >= -kSlack &&
         p.y <= IconRecipe::kBoxSize + kSlack;
}

// A point of the drawing: inside the box, give or take the slack.
std::optional<Vector2> BoxPoint(const engine::JsonValue& value) {
  // The limits passed here are as wide as a float allows, so the box test below is what bounds a
  // point and words the fault.
  std::optional<Vector2> p = value.AsPoint(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  if (p && !InBox(*p)) {
    value.Fault("lies outside the 100 x 100 icon box");
    return std::nullopt;
  }
  return p;
}

// Reads a colour that is either literal or a "$slot".
bool ReadColour(const engine::JsonValue& shape, std::string_view key, engine::Color& colour, std::string& slot) {
  const std::optional<engine::JsonValue> value = shape.Field(key);
  if (!value) return false;
  if (value->IsString()) {
    const std::string text = *value->AsText(true);
    // "$body" stores the slot name "body" and leaves the colour as it was until FillSlots. A lone
    // "$" names no slot and is read as a literal colour like any other text.
    if (text.size() > 1 && text[0] == '$') {
      slot = text.substr(1);
      return true;
    }
  }
  const std::optional<engine::Color> literal = value->AsColour();
  if (literal) colour = *literal;
  return literal.has_value();
}

std::optional<Vector2> ReadPoint(const engine::JsonValue& shape, std::string_view key) {
  const std::optional<engine::JsonValue> value = shape.Field(key);
  return value ? BoxPoint(*value) : std::nullopt;
}

bool ReadPoints(const engine::JsonValue& shape, std::size_t minCount, std::size_t maxCount, std::vector<Vector2>& out) {
  const std::optional<engine::JsonValue> list = shape.Array("points");
  if (!list) return false;
  // The count is checked before any point is read, so a list of the wrong length adds nothing to
  // `out`.
  if (list->size() < minCount || list->size() > maxCount) {
    list->Fault(minCount == maxCount ? "must hold " + std::to_string(minCount) + " points"
                                     : "must hold at least " + std::to_string(minCount) + " points");
    return false;
  }
  bool ok = true;
  for (const engine::JsonValue& point : list->Elements()) {
    const std::optional<Vector2> p = BoxPoint(point);
    if (p) out.push_back(*p);
    // Reading goes on after a bad point so that each one is reported. `out` then holds only the
    // good points and may be shorter than minCount.
    ok = ok && p.has_value();
  }
  return ok;
}

std::optional<IconRecipe::Shape> ReadShape(const engine::JsonValue& json) {
  if (!json.ExpectObject()) return std::nullopt;
  // The helpers' results are mostly ignored below. Whether the shape is kept depends on the fault
  // count having stayed at this value until the end.
  const std::size_t before = json.faultCount();
  IconRecipe::Shape shape;
  const std::optional<std::string> type = json.Text("type");
  if (!type) return std::nullopt;
  const auto* kind =
      std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) { return k.name == *type; });
  if (kind == std::end(kKinds)) {
    json.FaultAt("type", "\"" + *type +
                             "\" is not a shape (polygon, circle, ellipse, capsule, line, polyline, rect, "
                             "gradient, ring, arc)");
    return std::nullopt;
  }
  shape.kind = kind->kind;
  constexpr float kMaxSize = IconRecipe::kBoxSize;
  auto radius = [&](std::string_view key, float min) { return json.Float(key, min, kMaxSize); };
  // Circles, ellipses, rings and arcs keep their centre as points[0], where Tessellate looks for
  // it.
  auto centre = [&] {
    if (auto p = ReadPoint(json, "at")) shape.points.push_back(*p);
  };
  switch (shape.kind) {
    case Kind::Polygon:
      json.OnlyKnown({"type", "points", "color"});
      // The lower limits here and in the cases below agree with PointsNeeded, so a shape that was
      // read without faults is not skipped when drawn.
      ReadPoints(json, 3, 64, shape.points);
      break;
    case Kind::Polyline:
      json.OnlyKnown({"type", "points", "width", "color", "endColor"});
      ReadPoints(json, 2, 64, shape.points);
      break;
    case Kind::Line:
      json.OnlyKnown({"type", "points", "width", "color", "endColor"});
      ReadPoints(json, 2, 2, shape.points);
      break;
    case Kind::Capsule:
      json.OnlyKnown({"type", "points", "r", "color"});
      ReadPoints(json, 2, 2, shape.points);
      if (auto r = radius("r", 0.1f)) shape.radius = *r;
      break;
    case Kind::Circle:
      json.OnlyKnown({"type", "at", "r", "color"});
      centre();
      if (auto r = radius("r", 0.1f)) shape.radius = *r;
      break;
    case Kind::Ellipse:
      json.OnlyKnown({"type", "at", "rx", "ry", "color"});
      centre();
      if (auto r = radius("rx", 0.1f)) shape.radii.x = *r;
      if (auto r = radius("ry", 0.1f)) shape.radii.y = *r;
      break;
    case Kind::Ring:
    case Kind::Arc:
      if (shape.kind == Kind::Ring)
        json.OnlyKnown({"type", "at", "r", "inner", "color"});
      else
        json.OnlyKnown({"type", "at", "r", "inner", "from", "to", "color"});
      centre();
      if (auto r = radius("r", 0.1f)) shape.radius = *r;
      if (auto r = radius("inner", 0.0f)) shape.innerRadius = *r;
      // The band needs some thickness: with r 20, an inner radius of 19 passes and 20 does not. An
      // inner radius of 0 is allowed.
      if (shape.innerRadius >= shape.radius) json.FaultAt("inner", "must be below r");
      if (shape.kind == Kind::Arc) {
        // Angles may go up to two full turns either way, and "to" may be smaller than "from".
        if (auto a = json.Float("from", -720.0f, 720.0f)) shape.fromDegrees = *a;
        if (auto a = json.Float("to", -720.0f, 720.0f)) shape.toDegrees = *a;
      }
      break;
    case Kind::Rect:
    case Kind::Gradient: {
      if (shape.kind == Kind::Rect)
        json.OnlyKnown({"type", "min", "max", "r", "color"});
      else
        json.OnlyKnown({"type", "min", "max", "color", "endColor"});
      const std::optional<Vector2> lo = ReadPoint(json, "min");
      const std::optional<Vector2> hi = ReadPoint(json, "max");
      if (lo && hi) {
        // Both sides must be longer than zero; equal coordinates are refused too. The points are
        // still stored after the fault, which does no harm because the shape is dropped at the
        // end.
        if (hi->x <= lo->x || hi->y <= lo->y) json.FaultAt("max", "must lie above and right of min");
        shape.points = {*lo, *hi};
      }
      // The corner radius is optional: most rects are plain.
      if (shape.kind == Kind::Rect) shape.radius = json.FloatOr("r", 0.0f, kMaxSize, shape.radius);
      break;
    }
  }
  if (shape.kind == Kind::Line || shape.kind == Kind::Polyline) {
    if (auto w = json.Float("width", 0.1f, kMaxSize)) shape.width = *w;
  }
  ReadColour(json, "color", shape.color, shape.colorSlot);
  // A stroke may fade toward its end and a gradient always has a top; both default to the fill.
  const bool needsEnd = shape.kind == Kind::Gradient;
  if (needsEnd || json.Has("endColor")) {
    ReadColour(json, "endColor", shape.endColor, shape.endColorSlot);
  } else {
    // The slot name is copied along with the colour. For "$body" the real colour is not known yet,
    // and FillSlots then gives both ends the same palette entry.
    shape.endColor = shape.color;
    shape.endColorSlot = shape.colorSlot;
  }
  if (json.faultCount() != before) return std::nullopt;
  return shape;
}

// The number of points Tessellate may index for a kind: it uses points[1] for capsules, lines,
// rects and gradients, but only points[0] for the kinds under default.
std::size_t PointsNeeded(Kind kind) {
  switch (kind) {
    case Kind::Polygon:
      return 3;
    case Kind::Polyline:
    case Kind::Line:
    case Kind::Capsule:
    case Kind::Rect:
    case Kind::Gradient:
      return 2;
    default:
      return 1;
  }
}

}  // namespace

std::vector<IconRecipe::Shape> IconRecipe::ShapesFromJson(const engine::JsonValue& array) {
  std::vector<Shape> shapes;
  if (!array.IsArray()) {
    array.Fault("must be an array of shapes");
    return shapes;
  }
  // A faulty shape is left out and the later ones move up, so an index into the result can differ
  // from the position in the file.
  for (const engine::JsonValue& entry : array.Elements())
    if (std::optional<Shape> shape = ReadShape(entry)) shapes.push_back(std::move(*shape));
  return shapes;
}

IconRecipe::Palette IconRecipe::PaletteFromJson(const engine::JsonValue& object) {
  Palette palette;
  if (!object.ExpectObject()) return palette;
  // Slot names are written here without the "$", which ReadColour cuts off. A colour that cannot
  // be read gets no entry, so a shape using that slot faults in FillSlots.
  for (const auto& [name, value] : object.Members())
    if (auto colour = value.AsColour()) palette[name] = *colour;
  return palette;
}

bool IconRecipe::FillSlots(const Palette& palette, const engine::JsonValue& owner, std::string_view key) {
  // A missing slot does not end the work: the others are still filled, and one call reports each
  // one that lacks a colour.
  bool ok = true;
  auto fill = [&](std::string& slot, engine::Color& colour, std::size_t index) {
    if (slot.empty()) return;
    const auto it = palette.find(slot);
    if (it == palette.end()) {
      owner.FaultAt(key, "no colour for slot \"$" + slot + "\" (used by shape " + std::to_string(index) + ")");
      ok = false;
      return;
    }
    colour = it->second;
    // An empty name marks the slot as filled, so a second call with another palette changes
    // nothing. To colour one drawing several ways, fill a fresh copy for each palette.
    slot.clear();
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    fill(shapes[i].colorSlot, shapes[i].color, i);
    fill(shapes[i].endColorSlot, shapes[i].endColor, i);
  }
  return ok;
}

void IconRecipe::Tessellate(std::vector<engine::Vertex>& out, const Frame& frame) const {
  const Vector2 size = frame.max - frame.min;
  // The shorter side decides, so the box stays square and fits: a frame of 200 x 50 gives a scale
  // of 0.5 and a 50 x 50 icon with 75 free on the left and right.
  const float scale = std::min(size.x, size.y) / kBoxSize;
  // Written as a negation so that a NaN scale is turned away too, along with empty and inverted
  // frames.
  if (!(scale > 0.0f)) return;
  // Centre the square box in the rect; a y-down target mirrors the box vertically.
  const Vector2 offset{(size.x - kBoxSize * scale) * 0.5f, (size.y - kBoxSize * scale) * 0.5f};
  engine::Affine2 t;
  t.m00 = scale;
  // In a y-down frame of 200 x 50 starting at 0, box y 0 lands on 50 and box y 100 on 0, which
  // keeps the drawing upright.
  t.m11 = frame.yDown ? -scale : scale;
  t.translation =
      frame.yDown ? Vector2{frame.min.x + offset.x, frame.min.y + offset.y + kBoxSize * scale} : frame.min + offset;
  // Uses the radius as it will be on the target, not in box units, so the smoothness of a curve
  // follows the size at which the icon is drawn.
  auto segments = [&](float radius) { return engine::Shapes::SegmentsFor(radius * scale, frame.tolerance); };
  using engine::Shapes;
  // Shapes are written in list order, and `out` is not cleared first, so several icons can share
  // one vertex list.
  for (const Shape& s : shapes) {
    if (s.points.size() < PointsNeeded(s.kind)) continue;  // a shape built by hand without its points
    switch (s.kind) {
      case Kind::Polygon:
        Shapes::Polygon(out, s.points, s.color, t);
        break;
      case Kind::Circle:
        Shapes::Circle(out, s.points[0], s.radius, s.color, t, segments(s.radius));
        break;
      case Kind::Ellipse:
        // The longer half-axis sets the count, so the wide direction gets enough segments.
        Shapes::Ellipse(out, s.points[0], s.radii, s.color, t, segments(std::max(s.radii.x, s.radii.y)));
        break;
      case Kind::Capsule:
        Shapes::Capsule(out, s.points[0], s.points[1], s.radius, s.color, t, segments(s.radius));
        break;
      case Kind::Line:
        // The width is the same at both ends; only the colour may change along the stroke.
        Shapes::Line(out, s.points[0], s.points[1], {s.width, s.width, s.color, s.endColor}, t);
        break;
      case Kind::Polyline:
        Shapes::Polyline(out, s.points, {s.width, s.width, s.color, s.endColor}, t);
        break;
      case Kind::Rect:
        // Each corner is a quarter circle and gets a quarter of the segments, but at least 2: 40
        // gives 10, while 6 would give 1 and is raised to 2.
        Shapes::RoundedRect(out, s.points[0], s.points[1], s.radius, s.color, t, std::max(2, segments(s.radius) / 4));
        break;
      case Kind::Gradient:
        Shapes::VerticalGradient(out, s.points[0], s.points[1], s.color, s.endColor, t);
        break;
      case Kind::Ring:
        Shapes::Ring(out, s.points[0], s.innerRadius, s.radius, s.color, t, segments(s.radius));
        break;
      case Kind::Arc: {
        // The absolute value serves arcs whose "to" lies below "from".
        const float sweep = std::fabs(s.toDegrees - s.fromDegrees);
        // Pieces are shared out by angle: where a full circle takes 40 segments, an arc of 90
        // degrees gets 10. The sweep counts as one full turn at most, and very short arcs still
        // get 2.
        const int pieces = std::max(
            2, static_cast<int>(std::ceil(static_cast<float>(segments(s.radius)) * std::min(sweep, 360.0f) / 360.0f)));
        Shapes::Arc(out, s.points[0], s.innerRadius, s.radius, s.fromDegrees, s.toDegrees, s.color, t, pieces);
        break;
      }
    }
  }
}

}  // namespace game
