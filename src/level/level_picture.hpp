#pragma once

#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/path/vertex_path.hpp"
#include "engine/render/render_backend.hpp"
#include "level/level_data.hpp"

namespace engine {
class FontLibrary;
}

namespace game {

class HeroRig;

// A level drawn whole as one picture for the people who lay levels: the ground, the hero's
// sampled paths, every node with its order, the aim windows along the path, the checkpoints and
// every body as a labelled outline, with a scale bar and a title. The picture is as wide as the
// level is long, at kPixelsPerUnit, scaled down so that neither side passes kMaxSide.
class LevelPicture {
 public:
  static constexpr float kPixelsPerUnit = 80.0f;
  static constexpr int kMaxSide = 8192;

  // Where along a path the hero aims after a node: distances along path `path`, world units.
  struct AimWindow {
    int node = 0;  // index into the level's nodes
    int path = 0;
    float from = 0.0f;
    float to = 0.0f;
    float seconds = 0.0f;  // its length in game time
  };

  // Lays out `level` titled `title`. `hero` (may be null) gives the animations whose "one" and
  // "off" events open and close each aim window; without it no window is drawn.
  LevelPicture(const LevelData& level, const HeroRig* hero, std::string title);

  // The picture's size in pixels.
  engine::PixelSize Size() const { return size_; }
  // Pixels per world unit after any scaling down.
  float Scale() const { return scale_; }
  // The aim windows found for the level's nodes, in node order.
  const std::vector<AimWindow>& AimWindows() const { return windows_; }
  // Where world point `p` lands in the picture (pixels, y down).
  engine::Vector2 ToPixels(engine::Vector2 p) const;
  // Draws one frame of the picture on `out` (sized Size()); `fonts` (may be null) measures the
  // labels so they can be kept apart; without it their widths are estimated.
  void Draw(engine::RenderBackend& out, engine::FontLibrary* fonts) const;

 private:
  struct Rect {
    engine::Vector2 min;
    engine::Vector2 max;
    bool Overlaps(const Rect& o) const;
  };
  struct Label {
    std::string text;
    Rect body;  // the outline it names, in pixels
    engine::Color color;
  };
  class Painter;

  // Fills windows_ from the hero's animations.
  void FindAimWindows(const HeroRig& hero);
  // Widens the world area drawn to take in `p`.
  void GrowBounds(engine::Vector2 p);
  // Widens it to take in the box's left and right only.
  void GrowWidth(const LevelData::Box& box);

  const LevelData& level_;
  std::string title_;
  std::vector<engine::VertexPath> paths_;
  std::vector<AimWindow> windows_;
  engine::Vector2 worldMin_;
  engine::Vector2 worldMax_;
  float scale_ = kPixelsPerUnit;
  engine::PixelSize size_;
};

}  // namespace game
