/*
 * Draws the house provider's advert as a full-screen card by polling: no event tells the card to
 * open. Awake builds the parts once and hides them; each Update then reads the provider's state,
 * fills and raises the card on the first showing frame, and refreshes the countdown after that.
 * The root object's active flag doubles as the memory of whether the card is up. Closing goes the
 * other way, from the button to the provider, and hides the card in the same call.
 */
#include "ui/ad_card_screen.hpp"

#include <cmath>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

#include "core/audio_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/item_id.hpp"
#include "services/ads_manager.hpp"
#include "services/house_ads_provider.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"

namespace game {

using engine::Color;

namespace {

constexpr engine::Vector2 kCardSize{920.0f, 1300.0f};
constexpr float kBarWidth = 560.0f;
constexpr Color kWarningInk = Color::FromHex(0xF08A80);

// Raycasts are switched off here so that decoration takes no taps; the backdrop in Awake adds its
// image directly and so does not get this setting.
engine::Image* AddImage(engine::RectTransform& rect, Color color, float radius) {
  auto* image = rect.gameObject().AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetCornerRadius(radius);
  image->SetRaycastTarget(false);
  return image;
}

}  // namespace

// Tests the screen, then the card reference, then the flag, so it can be asked before Awake has
// built the card.
bool AdCardScreen::IsUp() {
  const AdCardScreen* screen = _instance.Get();
  return screen != nullptr && screen->objCard && screen->objCard->activeSelf();
}

// The cast gives null both for a provider of another kind and for a null provider, so callers need
// only one check.
HouseAdsProvider* AdCardScreen::House() { return dynamic_cast<HouseAdsProvider*>(AdsManager::Instance()->provider()); }

void AdCardScreen::Awake() {
  gameObject().AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  auto* root = PopupKit::MakeRect(transform(), "AdCard", {}, {});
  root->Stretch();
  // This root is what gets shown and hidden, and everything built below hangs under it.
  objCard = &root->gameObject();
  // The backdrop hides the game and takes every tap meant for what is beneath.
  root->gameObject().AddComponent<engine::Image>()->SetColor(PopupKit::kInk.WithAlpha(0.92f));

  engine::RectTransform* card = PopupKit::MakeRect(root->transform(), "Card", kCardSize, {0, 0});
  engine::Image* panel = AddImage(*card, PopupKit::kPanel, 28);
  panel->SetOutline(PopupKit::kGold.WithAlpha(0.8f), 6);
  panel->SetShadow(Color::FromHex(0x000000, 0.45f), {0, -16});
  engine::Transform& face = card->transform();

  // The title band, with an "AD" tag at the left and the close button at the right.
  engine::RectTransform* band = PopupKit::MakeRect(face, "TitleBand", {kCardSize.x - 24.0f, 150.0f}, {0, 563});
  AddImage(*band, PopupKit::kPanelBand, 20);
  txtTitle = PopupKit::MakeLabel(band->transform(), "Title", "", {540, 110}, {0, 0}, 72, PopupKit::kGold);
  txtTitle->SetOutline(PopupKit::kInk);
  engine::RectTransform* tag = PopupKit::MakeRect(band->transform(), "AdTag", {110, 64}, {-358, 0});
  AddImage(*tag, PopupKit::kGold, 32);
  PopupKit::MakeLabel(tag->transform(), "Text", "AD", {90, 50}, {0, 2}, 40, PopupKit::kInk);
  btnClose = PopupKit::MakeCloseButton(*card);
  PopupKit::Wire(btnClose, this, &AdCardScreen::OnClose);
  engine::Label* note =
      PopupKit::MakeLabel(face, "EarlyCloseNote", kEarlyCloseNote, {820, 56}, {0, 440}, 40, kWarningInk);
  // Kept as an object rather than a label because its text is fixed and Fill only switches it on
  // or off.
  objEarlyCloseNote = &note->gameObject();

  // The picture: the promoted item, or a tip badge.
  imgItem = PopupKit::MakeIcon(face, "Item", ItemID::None, {480, 480}, {0, 160});
  // Shares the icon's position, {0, 160}, so only one of the two may be active; Fill sees to that.
  engine::RectTransform* tip = PopupKit::MakeRect(face, "TipBadge", {360, 360}, {0, 160});
  engine::Image* disc = AddImage(*tip, PopupKit::kPanelBand, 0);
  disc->SetShape(engine::Image::Shape::Ellipse);
  disc->SetOutline(PopupKit::kGold, 8);
  PopupKit::MakeLabel(tip->transform(), "Text", "TIP", {300, 160}, {0, 4}, 130, PopupKit::kGold)
      ->SetOutline(PopupKit::kInk);
  objTip = &tip->gameObject();

  txtText =
      PopupKit::MakeLabel(face, "Text", "", {800, 240}, {0, -200}, 54, PopupKit::kCream, engine::FontStyle::Regular);
  txtText->SetOverflow(engine::Label::Overflow::Wrap);

  // The countdown: the seconds left in a gold disc and a bar that shrinks to nothing.
  engine::RectTransform* clock = PopupKit::MakeRect(face, "Countdown", {150, 150}, {-320, -500});
  engine::Image* clockFace = AddImage(*clock, PopupKit::kGold, 0);
  clockFace->SetShape(engine::Image::Shape::Ellipse);
  clockFace->SetOutline(PopupKit::kInk, 5);
  txtCountdown = PopupKit::MakeLabel(clock->transform(), "Seconds", "", {120, 110}, {0, 4}, 84, PopupKit::kInk);
  engine::RectTransform* track = PopupKit::MakeRect(face, "Track", {kBarWidth, 44}, {80, -500});
  AddImage(*track, PopupKit::kInk, 22);
  // Twelve units less than the track each way, 548 by 32 inside 560 by 44, which leaves a 6-unit
  // rim when centred.
  engine::RectTransform* fill = PopupKit::MakeRect(track->transform(), "Fill", {kBarWidth - 12.0f, 32}, {0, 0});
  imgCountdown = AddImage(*fill, PopupKit::kGold, 16);
  imgCountdown->SetGradientTop(Color::FromHex(0xFFE08A));
  imgCountdown->SetFilled(engine::Image::FillMethod::Horizontal, 0, 1.0f);
  // Only the root goes inactive, not the object that carries this component, whose Update has to
  // raise the card later.
  root->gameObject().SetActive(false);
}

void AdCardScreen::Update() {
  engine::GameObject* card = objCard.Get();
  if (card == nullptr) return;
  const HouseAdsProvider* house = House();
  // A provider of another kind counts as not showing, so swapping providers also takes the card
  // down.
  const bool showing = house != nullptr && house->state() == HouseAdsProvider::State::Showing;
  if (!showing) {
    if (!card->activeSelf()) return;
    card->SetActive(false);
    spdlog::info("advert card down");
    return;
  }
  // Runs only on the change from hidden to shown. Title, text and picture are set here once; the
  // frames that follow touch just the number and the bar.
  if (!card->activeSelf()) {
    const HouseAd& ad = house->current();
    Fill(ad, house->showingRewarded());
    card->SetActive(true);
    spdlog::info("advert card up: \"{}\", {}, {:g} s", ad.title, house->showingRewarded() ? "rewarded" : "interstitial",
                 ad.seconds);
  }
  const float left = house->secondsLeft();
  const float total = house->current().seconds;
  // Rounding up keeps the last second visible: 2.1 s left reads 3, 0.4 s reads 1, and 0 appears
  // only when no time is left.
  if (engine::Label* number = txtCountdown.Get()) number->SetText(std::to_string(static_cast<int>(std::ceil(left))));
  // With 2 s left of 5 the bar is 0.4 full; a zero length gives an empty bar instead of a division
  // by zero.
  if (engine::Image* bar = imgCountdown.Get()) bar->SetFillAmount(total > 0.0f ? left / total : 0.0f);
}

void AdCardScreen::Fill(const HouseAd& ad, bool rewarded) {
  if (engine::Label* t = txtTitle.Get()) t->SetText(ad.title);
  // A tip wins over the text when the advert has both.
  if (engine::Label* t = txtText.Get()) t->SetText(ad.tip.empty() ? ad.text : ad.tip);
  const std::optional<ItemID> item = ad.item.empty() ? std::nullopt : ItemIDFromName(ad.item);
  // Needs a name that maps to an item, a live icon and a successful SetItem. If one of these
  // fails, the TIP badge takes the icon's place, so the card is not left without a picture.
  const bool drawn = item.has_value() && imgItem && imgItem->SetItem(*item);
  if (imgItem) imgItem->gameObject().SetActive(drawn);
  if (engine::GameObject* tip = objTip.Get()) tip->SetActive(!drawn);
  if (engine::GameObject* note = objEarlyCloseNote.Get()) note->SetActive(rewarded);
}

void AdCardScreen::OnClose() {
  AudioManager::Instance()->PlaySound("Button_Click");
  HouseAdsProvider* house = House();
  // The provider may have been replaced since the card went up; the card is then still hidden
  // below.
  if (house != nullptr) {
    spdlog::info("advert card closed with {:.1f} s left", house->secondsLeft());
    house->Close();
  }
  // Hides the card now instead of waiting for Update. This also means the next advert finds an
  // inactive card and gets filled.
  if (engine::GameObject* card = objCard.Get()) card->SetActive(false);
}

}  // namespace game
