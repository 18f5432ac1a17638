/*
 * Gathers a frame's triangles and text runs as small items that refer by index into shared vertex
 * and text storage. Sorting therefore moves only the items, and the indices they hold stay valid.
 * Clear must come between frames, since it restarts both the storage positions and the submission
 * numbers.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
  items_.clear();
  vertices_.clear();
  textCount_ = 0;
  nextSequence_ = 0;
}

void DrawList::AddTriangles(DrawSpace space, int layer, int order, std::span<const Vertex> vertices) {
  // Rounds down to whole triangles: 8 vertices give 8 - 2 = 6, while 2 give 0, which adds no item
  // and uses up no sequence number.
  const std::size_t usable = vertices.size() - vertices.size() % 3;
  if (usable == 0) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Triangles;
  item.space = space;
  item.layer = layer;
  item.order = order;
  item.sequence = nextSequence_++;
  // Read before the insert below, so it is the index the block's first vertex is about to take.
  item.first = static_cast<std::uint32_t>(vertices_.size());
  item.count = static_cast<std::uint32_t>(usable);
  // World items are measured as they come: cameras skip the ones their view does not reach.
  // Screen items are never skipped, so theirs is left unmeasured.
  if (space == DrawSpace::World) {
    float minX = vertices.front().position.x, minY = vertices.front().position.y;
    float maxX = minX, maxY = minY;
    for (const Vertex& v : vertices.first(usable)) {
      minX = std::min(minX, v.position.x);
      minY = std::min(minY, v.position.y);
      maxX = std::max(maxX, v.position.x);
      maxY = std::max(maxY, v.position.y);
    }
    item.min = {minX, minY};
    item.max = {maxX, maxY};
  }
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(usable));
  items_.push_back(item);
}

void DrawList::AddText(DrawSpace space, int layer, int order, const TextRun& run) {
  if (run.text.empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.space = space;
  item.layer = layer;
  item.order = order;
  item.sequence = nextSequence_++;
  item.first = static_cast<std::uint32_t>(textCount_);
  if (textCount_ < texts_.size()) {
    texts_[textCount_] = run;
  } else {
    texts_.push_back(run);
  }
  ++textCount_;
  items_.push_back(item);
}

void DrawList::Sort() {
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.space != b.space) return a.space < b.space;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    // Sequence numbers differ between items added since the last Clear, so ties are settled even
    // though std::sort is not stable.
    return a.sequence < b.sequence;
  });
}

}  // namespace engine
