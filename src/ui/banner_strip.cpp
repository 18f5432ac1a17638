/*
 * Draws the house provider's banner advert as a strip on the bottom edge. Awake builds it hidden;
 * each Update combines the provider's banner flag with the level's state to show or hide it. The
 * texts and icon are rewritten only when the provider returns a different advert object, which
 * shownAd_ remembers. The provider is found through AdCardScreen, so both views follow the same
 * source.
 */
#include "ui/banner_strip.hpp"

#include <optional>

#include "core/game_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/item_id.hpp"
#include "services/house_ads_provider.hpp"
#include "ui/ad_card_screen.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"

namespace game {

using engine::Color;

namespace {

// Play and pause keep the bottom edge for the HUD.
bool LevelInPlay() {
  const GameManager* level = GameManager::Existing();
  // Without a game manager no level can be in play, so the banner is free to show.
  if (level == nullptr) return false;
  const GameManager::GameState state = level->State();
  return state == GameManager::GameState::Running || state == GameManager::GameState::Pause;
}

}  // namespace

bool BannerStrip::IsShown() {
  const BannerStrip* strip = _instance.Get();
  return strip != nullptr && strip->objStrip && strip->objStrip->activeSelf();
}

void BannerStrip::Awake() {
  gameObject().AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* strip = PopupKit::MakeRect(transform(), "Banner", {0, kHeight}, {0, 0});
  // The anchors span the parent's full width, so the width of 0 given above means no extra beyond
  // it. With the pivot at the bottom, the strip rises kHeight from the screen edge.
  strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  strip->SetPivot({0.5f, 0.0f});
  objStrip = &strip->gameObject();
  // A banner takes its own taps: they never reach the game or the menu beneath it.
  auto* back = strip->gameObject().AddComponent<engine::Image>();
  back->SetColor(PopupKit::kPanel);
  back->SetGradientTop(PopupKit::kPanelBand);
  // A gold rule along the top edge sets it apart from the game.
  auto* rule = PopupKit::MakeRect(strip->transform(), "Rule", {0, 5}, {0, 0});
  // The same stretch along the strip's top; the pivot at 1 makes the 5 units hang down inside the
  // strip.
  rule->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rule->SetPivot({0.5f, 1.0f});
  auto* ruleImage = rule->gameObject().AddComponent<engine::Image>();
  ruleImage->SetColor(PopupKit::kGold);
  ruleImage->SetRaycastTarget(false);

  imgItem = PopupKit::MakeIcon(strip->transform(), "Item", ItemID::None, {80, 80}, {0, -2});
  auto* icon = imgItem->gameObject().GetComponent<engine::RectTransform>();
  icon->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  // Set again because the anchors have moved to the left edge: x is now measured from there. With
  // a centred pivot the icon covers 24 to 104, short of the rows at 120.
  icon->SetAnchoredPosition({64, -2});
  // Two rows between the icon and the tag: the title over the line.
  const auto row = [&strip](const char* name, float bottom, float top, float size, engine::Color color,
                            engine::FontStyle style) {
    auto* rect = PopupKit::MakeRect(strip->transform(), name, {}, {});
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect->SetOffsetMin({120, bottom});
    rect->SetOffsetMax({-130, top});
    auto* label = rect->gameObject().AddComponent<engine::Label>();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetStyle(style);
    label->SetAlignment(engine::Label::Alignment::Left);
    // The row's width follows the screen, so long text shrinks to fit one line instead of spilling
    // under the tag.
    label->SetOverflow(engine::Label::Overflow::Shrink);
    return label;
  };
  txtTitle = row("Title", 48, 88, 36, PopupKit::kGold, engine::FontStyle::Bold);
  txtLine = row("Line", 8, 46, 30, PopupKit::kCream, engine::FontStyle::Regular);
  auto* tag = PopupKit::MakeRect(strip->transform(), "AdTag", {90, 54}, {0, -2});
  tag->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
  // Measured from the right edge: with a centred pivot the 90-wide tag covers 115 to 25 units in,
  // clear of the rows.
  tag->SetAnchoredPosition({-70, -2});
  auto* tagImage = tag->gameObject().AddComponent<engine::Image>();
  tagImage->SetColor(PopupKit::kGold);
  tagImage->SetCornerRadius(27);
  tagImage->SetRaycastTarget(false);
  PopupKit::MakeLabel(tag->transform(), "Text", "AD", {80, 44}, {0, 2}, 34, PopupKit::kInk);
  strip->gameObject().SetActive(false);
}

void BannerStrip::Update() {
  engine::GameObject* strip = objStrip.Get();
  if (strip == nullptr) return;
  const HouseAdsProvider* house = AdCardScreen::House();
  const bool shown = house != nullptr && house->bannerShown() && !LevelInPlay();
  if (strip->activeSelf() != shown) strip->SetActive(shown);
  // Compares addresses, not contents, so a new advert must come as another object to be noticed.
  // The pointer is only compared, never followed, and it survives hiding: the same advert shown
  // again needs no refill.
  if (!shown || &house->bannerAd() == shownAd_) return;
  const HouseAd& ad = house->bannerAd();
  shownAd_ = &ad;
  if (engine::Label* title = txtTitle.Get()) title->SetText(ad.title);
  if (engine::Label* text = txtLine.Get()) text->SetText(ad.tip.empty() ? ad.text : ad.tip);
  const std::optional<ItemID> item = ad.item.empty() ? std::nullopt : ItemIDFromName(ad.item);
  // An advert without a drawable item hides the icon; the rows keep their place.
  if (ItemIcon* icon = imgItem.Get()) icon->gameObject().SetActive(item.has_value() && icon->SetItem(*item));
}

}  // namespace game
