#include "ui/banner_strip.hpp"

#include <optional>
#include <string>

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
  if (level == nullptr) return false;
  const GameManager::GameState state = level->State();
  return state == GameManager::GameState::Running || state == GameManager::GameState::Pause;
}

}  // namespace

std::string BannerStrip::LineFor(const HouseAd& ad) {
  if (!ad.tip.empty()) return "Tip: " + ad.tip;
  return ad.text.empty() ? ad.title : ad.title + " \u2013 " + ad.text;
}

bool BannerStrip::IsShown() {
  const BannerStrip* strip = _instance.Get();
  return strip != nullptr && strip->objStrip && strip->objStrip->activeSelf();
}

void BannerStrip::Awake() {
  gameObject().AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* strip = PopupKit::MakeRect(transform(), "Banner", {0, kHeight}, {0, 0});
  strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  strip->SetPivot({0.5f, 0.0f});
  objStrip = &strip->gameObject();
  // A banner takes its own taps: they never reach the game or the menu beneath it.
  auto* back = strip->gameObject().AddComponent<engine::Image>();
  back->SetColor(PopupKit::kPanel);
  back->SetGradientTop(PopupKit::kPanelBand);
  // A gold rule along the top edge sets it apart from the game.
  auto* rule = PopupKit::MakeRect(strip->transform(), "Rule", {0, 5}, {0, 0});
  rule->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rule->SetPivot({0.5f, 1.0f});
  auto* ruleImage = rule->gameObject().AddComponent<engine::Image>();
  ruleImage->SetColor(PopupKit::kGold);
  ruleImage->SetRaycastTarget(false);

  imgItem = PopupKit::MakeIcon(strip->transform(), "Item", ItemID::None, {80, 80}, {0, -2});
  auto* icon = imgItem->gameObject().GetComponent<engine::RectTransform>();
  icon->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  icon->SetAnchoredPosition({64, -2});
  auto* line = PopupKit::MakeRect(strip->transform(), "Line", {0, 70}, {0, -2});
  line->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  line->SetOffsetMin({120, -37});
  line->SetOffsetMax({-130, 33});
  txtLine = line->gameObject().AddComponent<engine::Label>();
  txtLine->SetFontSize(40);
  txtLine->SetColor(PopupKit::kCream);
  txtLine->SetStyle(engine::FontStyle::Regular);
  txtLine->SetAlignment(engine::Label::Alignment::Left);
  txtLine->SetOverflow(engine::Label::Overflow::Ellipsis);
  auto* tag = PopupKit::MakeRect(strip->transform(), "AdTag", {90, 54}, {0, -2});
  tag->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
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
  if (!shown || &house->bannerAd() == shownAd_) return;
  const HouseAd& ad = house->bannerAd();
  shownAd_ = &ad;
  if (engine::Label* text = txtLine.Get()) text->SetText(LineFor(ad));
  const std::optional<ItemID> item = ad.item.empty() ? std::nullopt : ItemIDFromName(ad.item);
  if (ItemIcon* icon = imgItem.Get()) icon->gameObject().SetActive(item.has_value() && icon->SetItem(*item));
}

}  // namespace game
