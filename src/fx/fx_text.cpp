#include "fx/fx_text.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui_fonts.hpp"

namespace game {

namespace {

// Share of the clip spent popping up, and the share after which the text fades.
constexpr float kPopShare = 0.3f;
constexpr float kFadeFrom = 0.6f;
// Font size the text is measured at to find its width in the world.
constexpr int kMeasureSize = 64;
// Room kept between the text and the view's edges, in text heights.
constexpr float kViewMargin = 0.25f;

}  // namespace

void FxText::Show(engine::Vector3 pos, bool skipDestroy, std::function<void()> done) {
  if (!txt) txt = gameObject().GetComponentInChildren<engine::TextRenderer>(true);
  engine::TextRenderer* label = txt.Get();
  if (label != nullptr && !colorsKnown_) {
    color_ = label->color();
    outline_ = kInk;
    colorsKnown_ = true;
  }
  // Cut short, the earlier show ends here: its caller hears of it before the new one starts.
  if (running_.IsRunning()) {
    StopCoroutine(running_);
    engine::Tweens::Kill(gameObject());
    if (label != nullptr) engine::Tweens::Kill(*label);
    if (std::function<void()> ended = std::exchange(done_, {})) ended();
  }
  done_ = std::move(done);
  transform().SetPosition(KeptInView(pos));
  gameObject().SetActive(true);
  running_ = StartCoroutine(Play(skipDestroy));
}

engine::Vector3 FxText::KeptInView(engine::Vector3 pos) const {
  const engine::TextRenderer* label = txt.Get();
  const engine::Camera* camera = engine::Camera::main();
  if (label == nullptr || camera == nullptr) return pos;
  const engine::Vector3 corner = camera->ScreenToWorldPoint({0.0f, 0.0f});
  const engine::Vector3 opposite = camera->ScreenToWorldPoint(
      {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
  // The box at full size; the margin covers the pop-up's overshoot and the outline.
  const float size = label->size();
  const float halfWidth =
      0.5f * size * engine::UiFonts::MeasureWidth(label->text(), label->style(), kMeasureSize) / kMeasureSize;
  const float halfHeight = 0.5f * size * engine::UiFonts::kLineHeight;
  const float margin = kViewMargin * size;
  const auto keep = [](float v, float a, float b, float half) {
    const float low = std::min(a, b) + half;
    const float high = std::max(a, b) - half;
    // Wider than the view: centred on it.
    return low > high ? 0.5f * (low + high) : std::clamp(v, low, high);
  };
  pos.x = keep(pos.x, corner.x, opposite.x, halfWidth + margin);
  pos.y = keep(pos.y, corner.y, opposite.y, halfHeight + margin);
  return pos;
}

void FxText::SetLook(engine::Color color, engine::Color outline) {
  color_ = color;
  outline_ = outline;
  colorsKnown_ = true;
  if (!txt) txt = gameObject().GetComponentInChildren<engine::TextRenderer>(true);
  if (engine::TextRenderer* label = txt.Get()) {
    label->SetColor(color);
    label->SetOutline(outline);
  }
}

engine::Routine FxText::Play(bool skipDestroy) {
  engine::Transform& t = transform();
  const ShowClip clip = anim;
  engine::TextRenderer* label = txt.Get();
  if (label == nullptr) spdlog::debug("fx text {}: no label to show", gameObject().name());
  // A pooled text comes back faded and small: every run starts from the authored look.
  t.SetLocalScale({clip.startScale, clip.startScale, 1.0f});
  if (label != nullptr) {
    label->SetColor(color_);
    label->SetOutline(outline_);
  }
  engine::Tweens::Scale(t, 1.0f, kPopShare * clip.duration).SetEase(engine::Ease::OutBack).SetUpdate(clip.useRealTime);
  if (label != nullptr) {
    const engine::Color color = color_;
    const engine::Color outline = outline_;
    auto alpha = std::make_shared<float>(1.0f);
    engine::Tweens::To([alpha] { return *alpha; },
                       [alpha, label, color, outline](float a) {
                         *alpha = a;
                         label->SetColor(color.WithAlpha(color.a * a));
                         label->SetOutline(outline.WithAlpha(outline.a * a));
                       },
                       0.0f, (1.0f - kFadeFrom) * clip.duration)
        .SetDelay(kFadeFrom * clip.duration)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(clip.useRealTime)
        .SetTarget(*label);
  }
  // The rise is stepped here rather than tweened so that every frame's place is kept inside the
  // view the camera shows then (it follows the running hero).
  const engine::Vector3 from = t.position();
  float elapsed = 0.0f;
  while (elapsed < clip.duration) {
    co_await engine::NextFrame{};
    elapsed += static_cast<float>(clip.useRealTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
    const float risen = clip.rise * engine::EaseValue(engine::Ease::OutQuad, std::min(1.0f, elapsed / clip.duration));
    t.SetPosition(KeptInView({from.x, from.y + risen, from.z}));
  }
  if (std::function<void()> ended = std::exchange(done_, {})) ended();
  if (skipDestroy) {
    gameObject().SetActive(false);
  } else {
    engine::GameObject::Destroy(&gameObject());
  }
}

}  // namespace game
