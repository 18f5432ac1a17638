#include "fx/fx_clamp_item.hpp"

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

namespace {

constexpr float kGrowScale = 1.5f;
constexpr float kGrowSeconds = 1.0f;

}  // namespace

void Fx_ClampItem::OnRun(engine::Vector3 from, engine::Vector3 to, float duration, float delay,
                         std::function<void()> done, int value) {
  transform().SetPosition(from);
  if (engine::TextRenderer* label = txtValue.Get()) {
    const std::string count = std::to_string(value);
    label->SetText("x" + count);
  }
  if (!audioStart.empty()) AudioManager::Instance()->PlaySound(audioStart);
  engine::ShapeRenderer* picture = icon.Get();
  if (useScaleIcon && picture != nullptr) {
    engine::Transform& pictureTransform = picture->transform();
    const engine::Vector3 start = pictureTransform.localScale();
    engine::Tweens::Scale(pictureTransform, start * kGrowScale, kGrowSeconds)
        .SetUpdate(true)
        .OnComplete([this, &pictureTransform, start, to, duration, delay, done] {
          engine::Tweens::Scale(pictureTransform, start, duration)
              .SetDelay(delay)
              .SetEase(engine::Ease::InBack)
              .SetUpdate(true);
          Fly(to, duration, delay, done);
        });
    return;
  }
  Fly(to, duration, delay, std::move(done));
}

void Fx_ClampItem::Fly(engine::Vector3 to, float duration, float delay, std::function<void()> done) {
  engine::Tweens::Move(transform(), to, duration)
      .SetDelay(delay)
      .SetEase(engine::Ease::InBack)
      .SetUpdate(true)
      .OnComplete([this, done = std::move(done)] { Arrive(done); });
}

void Fx_ClampItem::Arrive(std::function<void()> done) {
  arrived_ = true;
  if (done) done();
  if (engine::TextRenderer* label = txtValue.Get()) label->SetText("");
  if (engine::ShapeRenderer* picture = icon.Get()) picture->SetEnabled(false);
  if (!audioClip.empty()) AudioManager::Instance()->PlaySound(audioClip);
  if (!particleDone) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  StartCoroutine(FinishBurst());
}

engine::Routine Fx_ClampItem::FinishBurst() {
  engine::ParticleSystem* burst = particleDone.Get();
  burst->Play();
  while (burst->isPlaying()) co_await engine::NextFrame{};
  engine::GameObject::Destroy(&gameObject());
}

}  // namespace game
