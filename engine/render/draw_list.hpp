#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// One corner of a filled triangle. Position is in world units for world-space items and in
// pixels (origin top-left, y down) for screen-space items.
struct Vertex {
  Vector2 position;
  Color color;
};

// Where an item's coordinates live.
enum class DrawSpace : std::uint8_t {
  World,   // projected by each camera that draws the item's layer
  Screen,  // already in pixels of the output
};

// The two faces the game uses (DejaVu Sans and DejaVu Sans Bold).
enum class FontStyle : std::uint8_t { Regular, Bold };

// A run of text on one line. In world space `size` is the text height in world units,
// in screen space it is pixels. `pivot` picks the point of the text's box that sits at
// `position`: (0,0) left-top, (0.5,0.5) centre, (1,1) right-bottom.
struct TextRun {
  std::string text;
  FontStyle style = FontStyle::Regular;
  float size = 1.0f;
  Vector2 position;
  Vector2 pivot{0.5f, 0.5f};
  Color color = Color::White();
  Color outline = Color::Clear();  // drawn around the glyphs when its alpha is above 0
};

// One entry of the draw list: either a block of triangles or a text run.
struct DrawItem {
  enum class Kind : std::uint8_t { Triangles, Text };
  Kind kind = Kind::Triangles;
  DrawSpace space = DrawSpace::World;
  int layer = 0;              // sorting layer: lower draws first
  int order = 0;              // order inside the layer: lower draws first
  std::uint32_t sequence = 0; // submission order, keeps equal keys stable
  std::uint32_t first = 0;    // Triangles: first vertex; Text: index into texts()
  std::uint32_t count = 0;    // Triangles: vertex count (a multiple of 3)
  Vector2 min, max;           // World triangles: the box around their corners
};

// What render components submit each frame and a backend consumes. Cleared by the engine
// before the draw phase; items are kept in submission order until Sort().
class DrawList {
 public:
  // Forgets every item, keeping the storage.
  void Clear();
  // Adds triangles (vertex count a multiple of 3; extra vertices are dropped).
  void AddTriangles(DrawSpace space, int layer, int order, std::span<const Vertex> vertices);
  // Adds a copy of a text run; an empty text adds nothing. The copy goes into a run kept from an
  // earlier frame when there is one, so steady text costs no allocation.
  void AddText(DrawSpace space, int layer, int order, const TextRun& run);
  // Orders items by (space: world first, then screen), layer, order, submission.
  void Sort();

  const std::vector<DrawItem>& items() const { return items_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  std::span<const TextRun> texts() const { return {texts_.data(), textCount_}; }
  // Number of triangles currently in the list.
  std::size_t TriangleCount() const { return vertices_.size() / 3; }

 private:
  std::vector<DrawItem> items_;
  std::vector<Vertex> vertices_;
  // This frame's runs are the first textCount_; the ones after keep their strings' storage.
  std::vector<TextRun> texts_;
  std::size_t textCount_ = 0;
  std::uint32_t nextSequence_ = 0;
};

}  // namespace engine
