#include "fx/fx_clamp_item.hpp"

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

namespace {

constexpr float kGrowScale = 1.5f;
constexpr float kGrowSeconds = 1.0f;

}  // namespace

void Fx_ClampItem::OnRun(engine::Vector3 from, Destination to, float duration, float delay, std::function<void()> done,
                         int value) {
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
    pending_ = std::move(done);
    engine::Tweens::Scale(pictureTransform, start * kGrowScale, kGrowSeconds)
        .SetUpdate(true)
        .OnComplete([this, &pictureTransform, start, to = std::move(to), duration, delay] {
          engine::Tweens::Scale(pictureTransform, start, duration)
              .SetDelay(delay)
              .SetEase(engine::Ease::InBack)
              .SetUpdate(true);
          Fly(to, duration, delay, std::move(pending_));
        });
    return;
  }
  Fly(std::move(to), duration, delay, std::move(done));
}

void Fx_ClampItem::Fly(Destination to, float duration, float delay, std::function<void()> done) {
  pending_ = std::move(done);
  // A progress from 0 to 1 places the icon that far from where it set off towards where the
  // destination is this frame; the start is read when the delay is over.
  engine::Tweens::To(
      [this] {
        flightStart_ = transform().position();
        return 0.0f;
      },
      [this, to = std::move(to)](float progress) {
        transform().SetPosition(flightStart_ + (to() - flightStart_) * progress);
      },
      1.0f, duration)
      .SetTarget(gameObject())
      .SetDelay(delay)
      .SetEase(engine::Ease::InBack)
      .SetUpdate(true)
      .OnComplete([this] { Arrive(); });
}

void Fx_ClampItem::OnDestroy() {
  // The scene is going (the next level loads) while the icon is still on its way: what it
  // carries is the player's all the same.
  if (arrived_ || !pending_) return;
  arrived_ = true;
  std::function<void()> done = std::move(pending_);
  pending_ = nullptr;
  done();
}

void Fx_ClampItem::Arrive() {
  arrived_ = true;
  std::function<void()> done = std::move(pending_);
  pending_ = nullptr;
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
