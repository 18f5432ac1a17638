/*
 * Queues a copy of the stored text run, sized by the object's vertical scale, so repeated submits
 * don't compound the scaling.
 */
#include "engine/render/text_renderer.hpp"

#include "engine/core/transform.hpp"

namespace engine {

void TextRenderer::Submit(DrawList& list) {
  if (run_.text.empty() || run_.color.a <= 0.0f) return;
  TextRun run = run_;
  run.position = transform().position().xy();
  run.size = run_.size * transform().lossyScale().y;
  list.AddText(DrawSpace::World, sortingLayer(), sortingOrder(), std::move(run));
}

}  // namespace engine
