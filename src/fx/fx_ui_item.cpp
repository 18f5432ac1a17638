/*
 * One tween of progress from 0 to 1 drives the icon; each step asks for the destination again and
 * places the rect between the start and that point. Completion and destruction both hand over the
 * same stored callback, and whichever comes first empties it, so it runs once.
 */
#include "fx/fx_ui_item.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

void FxUiItem::OnRun(engine::Vector2 from, Destination to, float duration, float delay, std::function<void()> done) {
  start_ = from;
  pending_ = std::move(done);
  auto* rect = GetComponent<engine::RectTransform>();
  if (rect != nullptr) rect->SetAnchoredPosition(from);
  engine::Tweens::To([] { return 0.0f; },
                     [this, rect, to = std::move(to)](float progress) {
                       // The back-in ease takes progress below 0 at first, so the icon draws back
                       // before it flies.
                       if (rect != nullptr) rect->SetAnchoredPosition(start_ + (to() - start_) * progress);
                     },
                     1.0f, duration)
      .SetTarget(gameObject())
      .SetDelay(delay)
      .SetEase(engine::Ease::InBack)
      .SetUpdate(true)
      .OnComplete([this] { Arrive(); });
}

void FxUiItem::Arrive() {
  arrived_ = true;
  // Taken out and cleared before the call, so the OnDestroy that follows finds nothing left to
  // deliver.
  std::function<void()> done = std::move(pending_);
  pending_ = nullptr;
  if (done) done();
  engine::GameObject::Destroy(&gameObject());
}

void FxUiItem::OnDestroy() {
  // The scene went while the icon was on its way: what it carries is the player's all the same.
  if (arrived_ || !pending_) return;
  arrived_ = true;
  std::function<void()> done = std::move(pending_);
  pending_ = nullptr;
  done();
}

}  // namespace game
