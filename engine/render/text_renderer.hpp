#pragma once

#include <string>

#include "engine/render/graphic.hpp"

namespace engine {

// One line of text in the world, at its object's position ("HEADSHOT!", "Checkpoint!").
class TextRenderer : public Graphic {
 public:
  const std::string& text() const { return run_.text; }
  void SetText(std::string text) { run_.text = std::move(text); }
  // Height of the text in world units.
  float size() const { return run_.size; }
  void SetSize(float worldUnits) { run_.size = worldUnits; }
  Color color() const { return run_.color; }
  void SetColor(Color c) { run_.color = c; }
  void SetOutline(Color c) { run_.outline = c; }
  // Regular or bold.
  FontStyle style() const { return run_.style; }
  void SetStyle(FontStyle style) { run_.style = style; }
  // Which point of the text box sits on the object: (0.5, 0.5) is the centre.
  void SetPivot(Vector2 pivot) { run_.pivot = pivot; }

  void Submit(DrawList& list) override;

 private:
  TextRun run_;
};

}  // namespace engine
