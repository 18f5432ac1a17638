#include "fx/fx_text.hpp"

#include <memory>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

namespace {

// Share of the clip spent popping up, and the share after which the text fades.
constexpr float kPopShare = 0.3f;
constexpr float kFadeFrom = 0.6f;

}  // namespace

void FxText::Show(engine::Vector3 pos, bool skipDestroy, std::function<void()> done) {
  if (!txt) txt = gameObject().GetComponentInChildren<engine::TextRenderer>(true);
  if (engine::TextRenderer* label = txt.Get(); label != nullptr && !colorsKnown_) {
    color_ = label->color();
    outline_ = engine::Color::Clear();
    colorsKnown_ = true;
  }
  transform().SetPosition(pos);
  gameObject().SetActive(true);
  running_ = StartCoroutine(Play(skipDestroy, std::move(done)));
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

engine::Routine FxText::Play(bool skipDestroy, std::function<void()> done) {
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
  engine::Tween rise = engine::Tweens::MoveY(t, t.position().y + clip.rise, clip.duration).SetUpdate(clip.useRealTime);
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
  while (rise.IsActive()) co_await engine::NextFrame{};
  if (done) done();
  if (skipDestroy) {
    gameObject().SetActive(false);
  } else {
    engine::GameObject::Destroy(&gameObject());
  }
}

}  // namespace game
