#include "ui/capacity_ui.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

namespace {

// The counter's three clips as small scale pops: it grows in when shown, swells when refilled
// and dips with each shot. Real time, so they read the same in slow motion.
void Pop(engine::Transform& t, float from, float duration, engine::Ease ease) {
  engine::Tweens::Kill(t.gameObject());
  t.SetLocalScale({from, from, 1.0f});
  engine::Tweens::Scale(t, 1.0f, duration).SetEase(ease).SetUpdate(true);
}

}  // namespace

void CapacityUI::Show(int capacity) {
  gameObject().SetActive(true);
  lastClip_ = "Show";
  if (engine::Label* label = txt.Get()) label->SetText(std::to_string(capacity));
  Pop(transform(), 0.6f, 0.25f, engine::Ease::OutBack);
}

void CapacityUI::ShowUp(int capacity) {
  lastClip_ = "Up";
  if (engine::Label* label = txt.Get()) label->SetText(std::to_string(capacity));
  Pop(transform(), 1.35f, 0.3f, engine::Ease::OutBack);
}

void CapacityUI::ShowDown(int capacity) {
  lastClip_ = "Down";
  if (engine::Label* label = txt.Get()) label->SetText(std::to_string(capacity));
  Pop(transform(), 0.85f, 0.15f, engine::Ease::OutQuad);
}

}  // namespace game
