#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// Base of every component that draws: each frame the engine asks every active and enabled
// Graphic to add its items to the draw list.
class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;

  // Sorting layer (lower draws first) and order inside it.
  int sortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Adds this frame's items to `list`.
  virtual void Submit(DrawList& list) = 0;
  // The world-space box around what it draws now; false when it draws nothing (or cannot tell).
  virtual bool WorldBounds(Vector2& min, Vector2& max) const;

  // Every Graphic that exists, in creation order (active or not).
  static const std::vector<Graphic*>& All();
  // The box around `vertices`' positions; false (min and max untouched) for none.
  static bool BoundsOf(const std::vector<Vertex>& vertices, Vector2& min, Vector2& max);

 private:
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace engine
