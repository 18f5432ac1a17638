/*
 * Draws one level of the progress strip as a bar with an optional boss mark and a pulsing glow.
 * Init first returns the cell to its template look and then applies height, mark, colour and pulse
 * for the new level, so nothing carries over from the level shown before. The pulse is an endless
 * tween that calls SetPulse; its handle is kept so that a reset or a disable can stop it.
 */
#include "level/menu_level_progress_cell_view.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_image.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {
// Where the bar sits in the cell (below the middle, leaving room for a boss mark above it) and
// how far the glow reaches past the bar.
constexpr float kBarY = -14.0f;
constexpr float kBossMarkY = 22.0f;
// Added on each side, so the glow's size grows by twice this.
constexpr float kGlowMargin = 7.0f;
constexpr float kBarRadius = 8.0f;
}  // namespace

void MenuLevelProgressCellView::ResetLook() {
  if (imgStatus == nullptr) return;
  auto* bar = imgStatus->GetComponent<engine::RectTransform>();
  // The template look is captured once, before Init first alters the bar. Capturing it again on
  // reuse would take a grown bar as the template: 22 would become 27, then 32, and so on.
  if (!captured_) {
    barHeight_ = bar != nullptr ? bar->sizeDelta().y : 0.0f;
    barColor_ = imgStatus->color();
    captured_ = true;
  }
  if (bar != nullptr) bar->SetSizeDelta({bar->sizeDelta().x, barHeight_});
  imgStatus->SetColor(barColor_);
  if (imgBossIcon != nullptr) imgBossIcon->gameObject().SetActive(false);
  // Killed before the phase is set to 0, so the tween cannot move the scales again; phase 0 puts
  // both the glow and the bar back to scale 1.
  pulse_.Kill();
  if (anim != nullptr) {
    SetPulse(0.0f);
    anim->gameObject().SetActive(false);
  }
}

void MenuLevelProgressCellView::Init(bool bossLevel, bool isCurrent, bool isDone) {
  ResetLook();
  if (imgStatus == nullptr) return;
  // An image without a rect transform has no size to grow; it still takes the colours and icon.
  auto* bar = imgStatus->GetComponent<engine::RectTransform>();
  // Growths do not add up: a boss level is 22 + 10 = 32 high even when current, a plain current
  // level 27, any other 22.
  const float growth = bossLevel ? kBossGrowth : isCurrent ? kCurrentGrowth : 0.0f;
  if (bar != nullptr && growth != 0.0f) {
    const Vector2 size = bar->sizeDelta();
    bar->SetSizeDelta({size.x, size.y + growth});
  }
  if (bossLevel && imgBossIcon != nullptr) {
    imgBossIcon->gameObject().SetActive(true);
    imgBossIcon->SetSprite(isDone ? spriteTickBoss : spriteIconBoss);
    // The size follows the sprite just set, so it has to come after SetSprite.
    imgBossIcon->SetNativeSize();
  }
  // Done is tested first, so a level passed as both done and current gets the done colour and no
  // pulse.
  if (isDone) {
    imgStatus->SetColor(doneColor);
  } else if (isCurrent) {
    imgStatus->SetColor(currentColor);
    if (anim != nullptr) {
      // Measured after the bar has grown: a 27-high bar gets a 41-high glow. The bar's width delta
      // is 0 because its anchors stretch it, so the glow's 14 means 7 beyond each end.
      auto* glow = anim->GetComponent<engine::RectTransform>();
      if (glow != nullptr && bar != nullptr)
        glow->SetSizeDelta({bar->sizeDelta().x + 2.0f * kGlowMargin, bar->sizeDelta().y + 2.0f * kGlowMargin});
      anim->gameObject().SetActive(true);
      // The phase runs from 0 to 1 in 0.6 seconds and back again, 1.2 seconds for a full breath,
      // until the tween is killed.
      pulse_ = engine::Tweens::To([] { return 0.0f; }, [this](float phase) { SetPulse(phase); }, 1.0f, kPulseSeconds)
                   .SetEase(engine::Ease::InOutSine)
                   .SetLoops(-1, engine::LoopType::Yoyo)
                   .SetUpdate(true)
                   .SetTarget(*this);
    }
  }
}

// Callers check `anim` first, as it is used here without a test. From phase 0 to 1 the glow's
// scale goes from 1 to 1.18 across and 1.45 in height, its alpha from 0.2 to 0.65, and the bar's
// height scale to 1.12.
void MenuLevelProgressCellView::SetPulse(float phase) {
  // The glow swells and brightens; the bar itself breathes a little.
  anim->transform().SetLocalScale({1.0f + 0.18f * phase, 1.0f + 0.45f * phase, 1.0f});
  Color glow = currentColor;
  glow.a = 0.2f + 0.45f * phase;
  anim->SetColor(glow);
  imgStatus->transform().SetLocalScale({1.0f, 1.0f + 0.12f * phase, 1.0f});
}

void MenuLevelProgressCellView::OnDisable() {
  // A pooled cell stops pulsing; the next Init decides again.
  if (!pulse_.IsActive()) return;
  // Killing the tween leaves the scales wherever the phase stood, so phase 0 follows to bring them
  // to rest. Colour and height stay until the next Init.
  pulse_.Kill();
  if (anim != nullptr) SetPulse(0.0f);
}

MenuLevelProgressCellView* MenuLevelProgressCellView::Build(engine::Transform& parent,
                                                            std::shared_ptr<const engine::VectorSprite> iconBoss,
                                                            std::shared_ptr<const engine::VectorSprite> tickBoss) {
  engine::GameObject* root = engine::GameObject::Create("LevelCell", &parent);
  root->AddComponent<engine::RectTransform>();
  auto* cell = root->AddComponent<MenuLevelProgressCellView>();
  cell->doneColor = Color::FromHex(0x4CC36B);
  cell->currentColor = Color::FromHex(0xFFD84A);
  cell->spriteIconBoss = std::move(iconBoss);
  cell->spriteTickBoss = std::move(tickBoss);

  // A bar across the cell (its width given by the strip), centred below the middle.
  auto across = [&](const char* name) {
    auto* rect = engine::GameObject::Create(name, &root->transform())->AddComponent<engine::RectTransform>();
    // The anchors span the cell's full width, so a width delta of 0 follows whatever width the
    // cell is given, while the height stays fixed.
    rect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rect->SetSizeDelta({0.0f, kBarHeight});
    rect->SetAnchoredPosition({0.0f, kBarY});
    return rect->gameObject().AddComponent<engine::Image>();
  };
  // Created before the bar, so the bar is the later sibling and is drawn over the glow.
  cell->anim = across("Glow");
  cell->anim->SetCornerRadius(kBarRadius + kGlowMargin);
  cell->anim->SetRaycastTarget(false);
  cell->anim->gameObject().SetActive(false);
  cell->imgStatus = across("Status");
  // This is the colour ResetLook captures, and so the look of a level neither done nor current.
  cell->imgStatus->SetColor(Color::FromHex(0x3A4266));
  cell->imgStatus->SetCornerRadius(kBarRadius);
  cell->imgStatus->SetRaycastTarget(false);

  auto* mark = engine::GameObject::Create("BossIcon", &root->transform())->AddComponent<engine::RectTransform>();
  mark->SetAnchoredPosition({0.0f, kBossMarkY});
  cell->imgBossIcon = mark->gameObject().AddComponent<engine::SpriteImage>();
  mark->gameObject().SetActive(false);
  return cell;
}

}  // namespace game
