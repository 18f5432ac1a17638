/*
 * Presents a won outfit or weapon and puts it into the player's profile. OnShow resets the two
 * flags, lets the base class open the popup, and then lays out buttons and preview from whatever
 * the flags have become. The item reaches Grant by one of two paths: Close grants it when no video
 * is required, while OnGetIt grants it from the video callback before closing. Both paths end in
 * Close, which also refreshes the hero of a running level, so the profile has to be updated before
 * that refresh.
 */
#include "ui/popup_new_outfit.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include <spdlog/spdlog.h>

#include "actors/player.hpp"
#include "config/config_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/current_user.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/hero_preview.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

// The flag alone picks the table that is searched. An item missing from it is shown by its id
// name, so the label and the log lines still get a text.
std::string AnnouncedName(ItemID item, bool isOutfit) {
  ConfigDataManager* config = ConfigDataManager::Instance();
  if (isOutfit) {
    if (const OutfitData* outfit = config->OutfitDataManager().Find(item)) return outfit->name;
  } else if (const GunData* gun = config->WeaponDataManager().Find(item)) {
    return gun->name;
  }
  return std::string(ItemIDName(item));
}

// The popup is reused, and OnGetIt leaves its button disabled after a watched video, so each
// showing makes the button tappable again.
void ShowAnnounceButton(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) {
    b->SetInteractable(true);
    b->gameObject().SetActive(shown);
  }
}

}  // namespace

// The component sits on the full-screen root, while its root field points at the card. Positions
// count from the parent's centre: the stage, 640 tall at 180, ends at -140, and the name, 90 tall
// at -210, starts at -165, which leaves a gap of 25.
PopupNewOutfit* PopupNewOutfit::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupNewOutfit", {900, 1400}, "New Outfit");
  auto* popup = shell.root->gameObject().AddComponent<PopupNewOutfit>();
  popup->popupID = PopupID::PopupNewOutfit;
  popup->root = &shell.card->gameObject();
  popup->txtTitle = shell.title;
  engine::Transform& card = shell.card->transform();
  auto* stage = PopupKit::MakeRect(card, "Stage", {560, 640}, {0, 180})->gameObject().AddComponent<engine::Image>();
  stage->SetColor(engine::Color::FromHex(0x121831));
  stage->SetGradientTop(PopupKit::kPanelBand);
  stage->SetCornerRadius(28);
  popup->skeleton = HeroPreview::Build(stage->transform(), {520, 600}, {0, 0}, 320.0f);
  // Shares the centre of the stage with the hero preview; OnShow activates one of the two
  // according to isOutfit.
  popup->imgArrow = PopupKit::MakeIcon(stage->transform(), "ImgArrow", ItemID::None, {480, 300}, {0, 0});
  popup->txtName = PopupKit::MakeLabel(card, "TxtName", "", {800, 90}, {0, -210}, 60, PopupKit::kGold);
  popup->txtName->SetOutline(PopupKit::kInk);
  popup->btnClaim = PopupKit::MakeButton(card, "BtnClaim", "Claim", PopupKit::Tone::Green, {460, 150}, {0, -400});
  // Takes the same place as the Claim button, since isHasAds decides which of them is shown.
  popup->btnGetIt = PopupKit::MakeButton(card, "BtnGetIt", "Get It", PopupKit::Tone::Yellow, {460, 150}, {0, -400});
  popup->btnLoseIt = PopupKit::MakeButton(card, "BtnLoseIt", "No, thanks", PopupKit::Tone::Blue, {360, 140}, {0, -575});
  return popup;
}

// Safe to repeat for the same item, because the count is only lifted to at least one: 0 becomes 1,
// while 1 stays 1 and 3 stays 3. Without a current user nothing is given.
void PopupNewOutfit::Grant(ItemID item, bool isOutfit) {
  CurrentUser* user = CurrentUser::main();
  if (user == nullptr) return;
  if (isOutfit) {
    user->outfit = item;
  } else {
    user->weapon = item;
  }
  // One write: the count and the worn item together.
  user->SetItem(item, std::max(user->GetItem(item), 1));
  spdlog::info("new {} handed over: {}", isOutfit ? "outfit" : "weapon", AnnouncedName(item, isOutfit));
}

void PopupNewOutfit::OnShow() {
  // Cleared before the base call, because onOpen listeners set the flags for this showing;
  // clearing them afterwards would wipe the caller's choice, and skipping it would carry over the
  // last one.
  isHasAds = false;
  isOutfit = false;
  Popup::OnShow();
  AudioManager::Instance()->PlaySound("Pop_Unlock_New_Outfit");
  ShowAnnounceButton(btnLoseIt, false);
  ShowAnnounceButton(btnGetIt, isHasAds);
  ShowAnnounceButton(btnClaim, !isHasAds);
  // Wire drops the older listeners first, so repeated showings don't stack up several calls per
  // tap.
  PopupKit::Wire(btnGetIt, this, &PopupNewOutfit::OnGetIt);
  PopupKit::Wire(btnLoseIt, this, &PopupNewOutfit::OnLoseIt);
  PopupKit::Wire(btnClaim, this, &PopupNewOutfit::OnClaim);
  if (engine::Label* name = txtName.Get()) name->SetText(AnnouncedName(itemID, isOutfit));
  HeroPreview* preview = skeleton.Get();
  if (preview != nullptr) preview->gameObject().SetActive(isOutfit);
  if (ItemIcon* icon = imgArrow.Get()) {
    icon->gameObject().SetActive(!isOutfit);
    if (!isOutfit) icon->SetItem(itemID);
  }
  const CurrentUser* user = CurrentUser::main();
  if (isOutfit && preview != nullptr && user != nullptr) preview->Dress(itemID, user->weapon);
  StartCoroutine(IEWaitLoseButton());
}

engine::Routine PopupNewOutfit::IEWaitLoseButton() {
  co_await engine::WaitForSeconds{kLoseItDelay};
  // The flags are read after the wait, so they count as they stand then. A weapon never gets this
  // button, even when it is offered for a video.
  if (engine::Button* lose = btnLoseIt.Get()) lose->gameObject().SetActive(isHasAds && isOutfit);
}

void PopupNewOutfit::OnSetTitle(const std::string& title) {
  std::string upper = title;
  // The unsigned char parameter matters: std::toupper is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (engine::Label* label = txtTitle.Get()) label->SetText(upper);
}

void PopupNewOutfit::Close() {
  // The manager's back key also ends up here, so a free item is handed over even when Claim isn't
  // tapped. With isHasAds set, the grant is left to the video callback.
  if (!isHasAds) Grant(itemID, isOutfit);
  if (GameManager* level = GameManager::Existing())
    if (Player* hero = level->player.Get()) {
      hero->RefreshOutfit();
      hero->RefreshWeapon();
    }
  Popup::Close();
}

void PopupNewOutfit::OnClaim() {
  AudioManager::Instance()->PlaySound("Button_Click");
  Close();
}

void PopupNewOutfit::OnGetIt() {
  AudioManager::Instance()->PlaySound("Button_Click");
  // Blocks a second request while the video is pending; a failed one enables the button again
  // below.
  if (engine::Button* get = btnGetIt.Get()) get->SetInteractable(false);
  FirebaseAnalyticsManager::Instance()->videoAds(kLocation);
  // The callback may run after the popup is gone, so it holds a Ref and checks it instead of
  // capturing this.
  engine::Ref<PopupNewOutfit> self(this);
  AdsManager::Instance()->ShowRewardBasedVideo([self](bool watched) {
    PopupNewOutfit* popup = self.Get();
    if (popup == nullptr) return;
    if (!watched) {
      if (engine::Button* get = popup->btnGetIt.Get()) get->SetInteractable(true);
      if (GameScene* scene = GameScene::instance())
        scene->OnShowWarning("Video ads is not ready yet.Please try again!", "Warning", {});
      return;
    }
    // Comes before Close, which skips the grant for a video offer but refreshes the hero from the
    // profile.
    Grant(popup->itemID, popup->isOutfit);
    popup->Close();
  });
}

void PopupNewOutfit::OnLoseIt() {
  AudioManager::Instance()->PlaySound("Button_Click");
  spdlog::info("new outfit declined: {}", AnnouncedName(itemID, isOutfit));
  Close();
}

}  // namespace game
