/*
 * Lays out two count pills side by side and makes an icon jump when its count rises. Build creates
 * the objects from the canvas constants and stores the icons and counters in the bar's refs. From
 * then on LateUpdate hands each counter, its icon and the count remembered for it to Watch, which
 * compares the new reading with the old one and calls Pop on a rise. The bar only reads the
 * counts; it does not change them.
 */
#include "ui/currency_bar.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "ui/item_icon.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Canvas units at the 1080 x 1920 reference (a unit is half a pixel at 540 x 960).
constexpr Vector2 kPillSize{300.0f, 96.0f};
constexpr float kPillGap = 28.0f;
constexpr float kIconSize = 112.0f;
constexpr float kIconInset = 40.0f;  // icon centre from the pill's left end: it overhangs a little
constexpr float kTextLeft = 104.0f;  // the count's rect, from the pill's left end
constexpr float kTextRight = 22.0f;
constexpr float kFontSize = 56.0f;

// Both anchors are the same point, so `size` is the rect's real size whatever the parent measures,
// and `at` is the offset of the pivot from that point.
engine::RectTransform* Rect(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                            Vector2 at) {
  auto* rect = GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

struct Pill {
  GameObject* icon;
  ItemCounter* counter;
};

// One pill at `x` from the bar's left edge: the navy body, the icon over its left end and the count.
Pill MakePill(engine::Transform& bar, const char* name, ItemID item, float x, float countSeconds) {
  engine::RectTransform* body = Rect(name, bar, {0.0f, 0.5f}, {0.0f, 0.5f}, kPillSize, {x, 0.0f});
  auto* back = body->gameObject().AddComponent<engine::Image>();
  back->SetColor(Color::FromHex(0x1D2340));
  back->SetGradientTop(Color::FromHex(0x2A3360));
  back->SetCornerRadius(0.5f * kPillSize.y);
  back->SetOutline(Color::FromHex(0x0B0E1E, 0.6f), 3.0f);

  // Pivoted at its centre so that Pop scales it in place. It spans -16 to 96 from the pill's left
  // end (40 - 56 to 40 + 56), just short of the count at 104.
  engine::RectTransform* icon =
      Rect("Icon", body->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {kIconSize, kIconSize}, {kIconInset, 0.0f});
  icon->gameObject().AddComponent<ItemIcon>()->SetItem(item);

  // The count gets 300 - 104 - 22 = 174 units; the Shrink overflow below is for numbers wider than
  // that.
  engine::RectTransform* count = Rect("Count", body->transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                      {kPillSize.x - kTextLeft - kTextRight, kPillSize.y}, {kTextLeft, 0.0f});
  auto* label = count->gameObject().AddComponent<engine::Label>();
  label->SetFontSize(kFontSize);
  label->SetStyle(engine::FontStyle::Bold);
  label->SetColor(Color::FromHex(0xF4EDE1));
  label->SetAlignment(engine::Label::Alignment::Center);
  label->SetOverflow(engine::Label::Overflow::Shrink);
  auto* counter = count->gameObject().AddComponent<ItemCounter>(item);
  counter->countSeconds = countSeconds;
  return {&icon->gameObject(), counter};
}

}  // namespace

CurrencyBar* CurrencyBar::Build(engine::RectTransform& parent, float countSeconds) {
  // Two pills, the gap and the first icon's overhang: 600 + 28 + 16 = 644. The gem pill starts at
  // 16 + 300 + 28 = 344, so it ends exactly on the bar's right edge.
  const Vector2 size{2.0f * kPillSize.x + kPillGap + kIconSize / 2.0f - kIconInset, kPillSize.y};
  engine::RectTransform* root =
      Rect("CurrencyBar", parent.transform(), {1.0f, 0.5f}, {1.0f, 0.5f}, size, {-32.0f, 0.0f});
  auto* bar = root->gameObject().AddComponent<CurrencyBar>();
  // The first icon overhangs its pill on the left; keep it inside the bar.
  const float first = kIconSize / 2.0f - kIconInset;
  const Pill coins = MakePill(root->transform(), "Coins", ItemID::COIN, first, countSeconds);
  const Pill gems = MakePill(root->transform(), "Gems", ItemID::GEM, first + kPillSize.x + kPillGap, countSeconds);
  bar->coinIcon = coins.icon;
  bar->coinCounter = coins.counter;
  bar->gemIcon = gems.icon;
  bar->gemCounter = gems.counter;
  return bar;
}

void CurrencyBar::Pop(GameObject& icon) {
  engine::Transform& t = icon.transform();
  // An earlier pop has to end first, or two sequences would write the same scale. It is found by
  // the target set on the sequence below.
  engine::Tweens::Kill(icon);
  engine::Tweens::NewSequence()
      .Append(engine::Tweens::Scale(t, popScale, 0.35f * popSeconds).SetEase(engine::Ease::OutQuad))
      .Append(engine::Tweens::Scale(t, 1.0f, 0.65f * popSeconds).SetEase(engine::Ease::OutBack))
      .SetUpdate(true)
      .SetTarget(icon);
}

void CurrencyBar::Watch(const engine::Ref<ItemCounter>& counter, const engine::Ref<GameObject>& icon,
                        std::optional<int>& seen) {
  const ItemCounter* c = counter.Get();
  if (c == nullptr) return;
  const std::optional<int> now = c->count();
  // Needs an earlier number as well as a current one, so the first reading does not pop: empty
  // then 50 is only recorded, 50 then 80 pops, 80 then 30 is only recorded.
  if (seen && now && *now > *seen)
    if (GameObject* picture = icon.Get()) Pop(*picture);
  seen = now;
}

void CurrencyBar::LateUpdate() {
  Watch(coinCounter, coinIcon, coinsSeen_);
  Watch(gemCounter, gemIcon, gemsSeen_);
}

}  // namespace game
