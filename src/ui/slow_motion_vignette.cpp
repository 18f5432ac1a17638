#include "ui/slow_motion_vignette.hpp"

#include <algorithm>
#include <array>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

namespace {

// How far in (share of the band) the middle ring sits and how much of the edge's opacity it
// keeps: close to (1 - d)^2, so the dark falls off quickly and the inner edge is invisible.
constexpr float kMiddleAt = 0.4f;
constexpr float kMiddleOpacity = 0.36f;

// Strength for one time scale: 0 at 1 and above, full at kFullAtTimeScale and below, straight
// in between.
float ForScale(float scale) {
  constexpr float kFull = SlowMotionVignette::kFullAtTimeScale;
  return std::clamp((1.0f - scale) / (1.0f - kFull), 0.0f, 1.0f);
}

using Ring = std::array<engine::Vector2, 4>;

Ring Inset(const engine::UiRect& r, float by) {
  return {engine::Vector2{r.min.x + by, r.min.y + by}, engine::Vector2{r.min.x + by, r.max.y - by},
          engine::Vector2{r.max.x - by, r.max.y - by}, engine::Vector2{r.max.x - by, r.min.y + by}};
}

// The four trapezoids between an outer and an inner ring, corners in the same order.
void Band(std::vector<engine::Vertex>& out, const Ring& outer, engine::Color outerColor, const Ring& inner,
          engine::Color innerColor) {
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t next = (k + 1) % 4;
    out.push_back({outer[k], outerColor});
    out.push_back({outer[next], outerColor});
    out.push_back({inner[next], innerColor});
    out.push_back({outer[k], outerColor});
    out.push_back({inner[next], innerColor});
    out.push_back({inner[k], innerColor});
  }
}

}  // namespace

float SlowMotionVignette::Goal() const {
  const float scale = engine::Time::timeScale();
  if (scale <= 0.0f) return 0.0f;
  float goal = ForScale(scale);
  if (const InputManager* manager = input.Get()) goal = std::max(goal, ForScale(manager->targetTimeScale()));
  return goal;
}

float SlowMotionVignette::strength() const { return engine::EaseValue(engine::Ease::InOutSine, level_); }

SlowMotionVignette* SlowMotionVignette::Create(engine::Transform& parent, InputManager* input) {
  engine::GameObject* object = engine::GameObject::Create("SlowMotionVignette", &parent);
  object->transform().SetAsFirstSibling();
  object->AddComponent<engine::RectTransform>()->Stretch();
  auto* vignette = object->AddComponent<SlowMotionVignette>();
  vignette->SetColor(engine::Color::FromHex(0x0B0E1E, 0.45f));
  vignette->input = input;
  return vignette;
}

void SlowMotionVignette::LateUpdate() {
  // A frozen game is no slow motion: the band goes at once rather than fading over the overlay
  // that froze it.
  if (engine::Time::timeScale() <= 0.0f) {
    level_ = 0.0f;
    return;
  }
  const float goal = Goal();
  const float step = fadeSeconds > 0.0f ? engine::Time::unscaledDeltaTime() / fadeSeconds : 1.0f;
  level_ = level_ < goal ? std::min(goal, level_ + step) : std::max(goal, level_ - step);
}

void SlowMotionVignette::Populate(engine::UiDrawContext& context) {
  const float shown = strength();
  if (shown <= 0.0f || context.tint().a <= 0.0f) return;
  const engine::UiRect& rect = context.rect();
  const float band = std::min(bandShare, 0.5f) * std::min(rect.Width(), rect.Height());
  if (!(band > 0.0f)) return;
  engine::Color edge = color();
  edge.a *= shown;
  engine::Color middle = edge;
  middle.a *= kMiddleOpacity;
  engine::Color inner = edge;
  inner.a = 0.0f;
  mesh_.clear();
  const Ring outerRing = Inset(rect, 0.0f);
  const Ring middleRing = Inset(rect, kMiddleAt * band);
  Band(mesh_, outerRing, edge, middleRing, middle);
  Band(mesh_, middleRing, middle, Inset(rect, band), inner);
  context.AddLocalTriangles(mesh_);
}

}  // namespace game
