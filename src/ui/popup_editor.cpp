/*
 * Builds and runs the developer panel, whose controls fall into two groups. The advert, never-die
 * and menu bar switches and the wipe change shared or stored state as soon as they are tapped,
 * then redraw the affected captions from that state. The weapon and outfit switches only flip
 * flags on this object, and the level steppers only change the text of the level field; OnSetup
 * later turns both into profile changes. OnShow brings the level field, status line and captions
 * up to date before connecting the buttons. Messages go through Say, which feeds both the status
 * line and the log.
 */
#include "ui/popup_editor.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/content_registry.hpp"
#include "core/game_scene.hpp"
#include "core/splash_scene.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/current_user.hpp"
#include "profile/profile_assistant.hpp"
#include "services/ads_manager.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr const char* kShowUiKey = "showui";
// Rows are 147 units apart and their buttons 140 tall, which leaves a gap of 7 units between
// neighbours.
constexpr float kRowPitch = 147.0f;
constexpr float kFirstRowY = 505.0f;

void PanelClick() { AudioManager::Instance()->PlaySound("Button_Click"); }

// The caption names what a tap would do, so a switch that is on reads "Disable".
void ShowAction(const engine::Ref<engine::Label>& label, bool on) {
  if (engine::Label* l = label.Get()) l->SetText(on ? PopupEditor::strDisable : PopupEditor::strEnable);
}

// A row of the panel: what it switches on the left, its button on the right.
engine::Button* EditorRow(engine::RectTransform& card, const char* name, const char* caption, int row,
                          const char* action, PopupKit::Tone tone = PopupKit::Tone::Blue) {
  // Rows are counted downwards from 0: row 0 lies at y 505, row 3 at 505 - 441 = 64 and row 7 at
  // 505 - 1029 = -524.
  const float y = kFirstRowY - kRowPitch * static_cast<float>(row);
  engine::Label* label = PopupKit::MakeLabel(card.transform(), std::string(name) + "Label", caption, {560, 110},
                                             {-190, y}, 46, PopupKit::kCream, engine::FontStyle::Regular);
  label->SetAlignment(engine::Label::Alignment::Left);
  return PopupKit::MakeButton(card.transform(), name, action, tone, {300, 140}, {290, y});
}

// The level written in `text`, when the whole text is a number.
std::optional<int> ParseLevel(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The ptr check refuses trailing characters: "12a" parses as 12 but stops before the "a". A
  // number too large for int fails through ec. A minus sign is accepted, so "-3" yields -3 and is
  // left to the range check in SetLevel.
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

PopupEditor* PopupEditor::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupEditor", {960, 1800}, "Developer panel");
  auto* popup = shell.root->gameObject().AddComponent<PopupEditor>();
  popup->root = &shell.card->gameObject();
  engine::RectTransform& card = *shell.card;

  // The level field between its two steppers.
  const float levelY = kFirstRowY + kRowPitch;
  PopupKit::MakeLabel(card.transform(), "LevelLabel", "Level", {220, 110}, {-360, levelY}, 48, PopupKit::kCream,
                      engine::FontStyle::Regular);
  popup->btnLevelDown =
      PopupKit::MakeButton(card.transform(), "BtnLevelDown", "-", PopupKit::Tone::Blue, {140, 140}, {-150, levelY});
  engine::RectTransform* field = PopupKit::MakeRect(card.transform(), "InputLevel", {240, 130}, {40, levelY});
  auto* fieldBack = field->gameObject().AddComponent<engine::Image>();
  fieldBack->SetCornerRadius(20);
  fieldBack->SetColor(PopupKit::kInk);
  fieldBack->SetOutline(PopupKit::kMuted, 4);
  popup->inputLevel = PopupKit::MakeLabel(field->transform(), "Text", "1", {220, 110}, {0, 0}, 64);
  popup->btnLevelUp =
      PopupKit::MakeButton(card.transform(), "BtnLevelUp", "+", PopupKit::Tone::Blue, {140, 140}, {230, levelY});

  // The captions given here are placeholders for the switches; OnShow replaces them with ones read
  // from the current state.
  popup->btnBannerAds = EditorRow(card, "BtnBannerAds", "Banner adverts", 0, strDisable);
  popup->btnInterAds = EditorRow(card, "BtnInterAds", "Full-screen adverts", 1, strDisable);
  popup->btnVideoAds = EditorRow(card, "BtnVideoAds", "Free rewarded videos", 2, strEnable);
  popup->btnWeapon = EditorRow(card, "BtnWeapon", "Grant every weapon", 3, strEnable);
  popup->btnOutfit = EditorRow(card, "BtnOutfit", "Grant every outfit", 4, strEnable);
  popup->btnNerverDie = EditorRow(card, "BtnNerverDie", "Never die", 5, strEnable);
  popup->btnShowUI = EditorRow(card, "BtnShowUI", "Menu bars", 6, strDisable);
  popup->btnClearData = EditorRow(card, "BtnClearData", "Wipe all stored data", 7, "Wipe", PopupKit::Tone::Red);
  // Captions are taken from the finished buttons, so these lines must stay below the rows that
  // create them. The wipe button has a fixed caption and needs no reference.
  popup->txtBannerAds = PopupKit::CaptionOf(*popup->btnBannerAds);
  popup->txtInterAds = PopupKit::CaptionOf(*popup->btnInterAds);
  popup->txtVideoAds = PopupKit::CaptionOf(*popup->btnVideoAds);
  popup->txtWeapon = PopupKit::CaptionOf(*popup->btnWeapon);
  popup->txtOutfit = PopupKit::CaptionOf(*popup->btnOutfit);
  popup->txtNerverDie = PopupKit::CaptionOf(*popup->btnNerverDie);
  popup->txtShowUI = PopupKit::CaptionOf(*popup->btnShowUI);

  // The place a ninth row would take, 505 - 1176 = -671. The status line sits just above it at
  // -651 and the Apply button below it at -791.
  const float bottom = kFirstRowY - kRowPitch * 8.0f;
  popup->txtStatus = PopupKit::MakeLabel(card.transform(), "TxtStatus", "", {900, 90}, {0, bottom + 20}, 40,
                                         PopupKit::kGold, engine::FontStyle::Regular);
  popup->btnSetup =
      PopupKit::MakeButton(card.transform(), "BtnSetup", "Apply", PopupKit::Tone::Green, {520, 150}, {0, bottom - 120});
  popup->btnClose = PopupKit::MakeCloseButton(card);
  return popup;
}

void PopupEditor::OnShow() {
  Popup::OnShow();
  // The panel is nearly as tall as the screen: the menu's top bar slides away while it shows, so
  // nothing lies over its close button.
  if (GameScene* scene = GameScene::instance()) {
    scene->TopHide();
    // Added at every showing because the popup's deactivation drops its listeners. The scene is
    // looked up again when the popup closes, as the one found now may be gone by then.
    onClose.AddListener([] {
      if (GameScene* menu = GameScene::instance()) menu->TopShow();
    });
  }
  if (CurrentUser* user = CurrentUser::main()) SetInputText(std::to_string(user->level()));
  // Clears the message left from the previous showing, since the same object is reused.
  Say("");
  OnLabelAds();
  OnLabelOutfit();
  OnLabelNerverDie();
  OnLabelShowUI();
  PopupKit::Wire(btnBannerAds, this, &PopupEditor::OnBannerAds);
  PopupKit::Wire(btnInterAds, this, &PopupEditor::OnInterAds);
  PopupKit::Wire(btnVideoAds, this, &PopupEditor::OnVideoAds);
  PopupKit::Wire(btnWeapon, this, &PopupEditor::OnWeapon);
  PopupKit::Wire(btnOutfit, this, &PopupEditor::OnOutfit);
  PopupKit::Wire(btnNerverDie, this, &PopupEditor::OnNerverDie);
  PopupKit::Wire(btnShowUI, this, &PopupEditor::OnShowUI);
  PopupKit::Wire(btnClearData, this, &PopupEditor::OnClearData);
  PopupKit::Wire(btnSetup, this, &PopupEditor::OnSetup);
  PopupKit::Wire(btnLevelDown, this, &PopupEditor::OnLevelDown);
  PopupKit::Wire(btnLevelUp, this, &PopupEditor::OnLevelUp);
  PopupKit::WireClose(btnClose, this);
}

void PopupEditor::SetInputText(const std::string& text) {
  if (engine::Label* l = inputLevel.Get()) l->SetText(text);
}

bool PopupEditor::SetLevel() {
  const std::string text = inputLevel ? inputLevel->text() : std::string{};
  const std::optional<int> level = ParseLevel(text);
  // Levels count from 1 and the last one is included. With 50 levels, 1 and 50 are accepted while
  // 0 and 51 are refused; with no levels every number is refused.
  const int last = ContentRegistry::Get().levelCount();
  if (!level) {
    Say("\"" + text + "\" is not a level number");
  } else if (*level < 1 || *level > last) {
    Say("No level " + std::to_string(*level) + ": the levels run from 1 to " + std::to_string(last));
  } else {
    ProfileAssistant::Ensure()->UnlockToLevel(*level);
    Say("Jumped to level " + std::to_string(*level));
    return true;
  }
  // Both refusals arrive here after Say has put the reason in the status line, so the warning
  // takes its text from there. Without a status label it logs the typed text instead.
  spdlog::warn("developer panel: level jump refused: {}", txtStatus ? txtStatus->text() : text);
  return false;
}

void PopupEditor::OnLabelAds() {
  const AdsManager* ads = AdsManager::Instance();
  ShowAction(txtBannerAds, ads->EnableBanner());
  ShowAction(txtInterAds, ads->EnableInter());
  ShowAction(txtVideoAds, ads->EnableVideo());
}

void PopupEditor::OnLabelOutfit() {
  // Reads the panel's own flags, not the inventory: "Disable" means that the grant is chosen for
  // the next Apply, not that the items are owned.
  ShowAction(txtOutfit, isUnlockOutfit);
  ShowAction(txtWeapon, isUnlockWeapon);
}

void PopupEditor::OnLabelNerverDie() { ShowAction(txtNerverDie, SplashScene::NeverDie); }

// A stored 0, or no stored value, means that the menu bars are shown, so the caption then reads
// "Disable".
void PopupEditor::OnLabelShowUI() { ShowAction(txtShowUI, engine::DeviceStore::Get().GetInt(kShowUiKey, 0) == 0); }

void PopupEditor::OnBannerAds() {
  PanelClick();
  AdsManager* ads = AdsManager::Instance();
  ads->SetEnableBanner(!ads->EnableBanner());
  // Switching banners off also hides the one that may be on screen, as the flag is set separately
  // from the hiding.
  if (!ads->EnableBanner()) ads->OnHideBanner();
  OnLabelAds();
}

void PopupEditor::OnInterAds() {
  PanelClick();
  AdsManager* ads = AdsManager::Instance();
  ads->SetEnableInter(!ads->EnableInter());
  OnLabelAds();
}

void PopupEditor::OnVideoAds() {
  PanelClick();
  AdsManager* ads = AdsManager::Instance();
  ads->SetEnableVideo(!ads->EnableVideo());
  OnLabelAds();
}

void PopupEditor::OnWeapon() {
  PanelClick();
  // Nothing is granted here. The flag waits for OnSetup and is not reset by OnShow, so the choice
  // lasts over later showings.
  isUnlockWeapon = !isUnlockWeapon;
  OnLabelOutfit();
}

void PopupEditor::OnOutfit() {
  PanelClick();
  isUnlockOutfit = !isUnlockOutfit;
  OnLabelOutfit();
}

void PopupEditor::OnNerverDie() {
  PanelClick();
  // Flips a static flag that outlives the panel; nothing here writes it to the device store.
  SplashScene::NeverDie = !SplashScene::NeverDie;
  OnLabelNerverDie();
}

void PopupEditor::OnShowUI() {
  PanelClick();
  engine::KeyValueStore& store = engine::DeviceStore::Get();
  // Swaps 0 and 1, with a missing value counted as 0, so the first tap stores 1 and hides the
  // bars.
  store.SetInt(kShowUiKey, 1 - store.GetInt(kShowUiKey, 0));
  engine::DeviceStore::Save();
  OnLabelShowUI();
}

void PopupEditor::OnClearData() {
  PanelClick();
  ProfileAssistant::Ensure()->WipeEverything();
  // The user is fetched after the wipe so that the field shows the level of the fresh profile and
  // not the old one.
  if (CurrentUser* user = CurrentUser::main()) SetInputText(std::to_string(user->level()));
  // The menu bar setting lives in the device store and is wiped with the rest, so its caption has
  // to be read again.
  OnLabelShowUI();
  Say("Every stored value was wiped");
}

void PopupEditor::OnSetup() {
  PanelClick();
  // The result is not used: a refused level stops neither the grants below nor the closing of the
  // panel.
  SetLevel();
  CurrentUser* user = CurrentUser::main();
  // With neither grant chosen, the profile is not written from here.
  if (user != nullptr && (isUnlockWeapon || isUnlockOutfit)) {
    // Every count is set first and the profile is written once, so the grant lands whole or not
    // at all.
    ConfigDataManager* config = ConfigDataManager::Instance();
    int granted = 0;
    if (isUnlockWeapon) {
      for (const WeaponGroup& group : config->WeaponDataManager().weaponGroups)
        for (const GunData& gun : group.weaponDataCollection) {
          // The count is assigned, not added to, so applying the grant again still leaves exactly
          // one of each weapon.
          user->inventory[gun.id] = 1;
          ++granted;
        }
    }
    if (isUnlockOutfit) {
      for (const OutfitGroup& group : config->OutfitDataManager().outfitGroups)
        for (const OutfitData& outfit : group.outfitDataCollection) {
          user->inventory[outfit.id] = 1;
          // Counts the entries written, including items the player already owned; the number
          // serves only the log line.
          ++granted;
        }
    }
    // A single save after both loops covers weapons and outfits together.
    user->Save();
    spdlog::info("developer panel: {} items granted", granted);
  }
  Close();
}

void PopupEditor::OnLevelDown() { StepLevel(-1); }

void PopupEditor::OnLevelUp() { StepLevel(1); }

void PopupEditor::StepLevel(int by) {
  PanelClick();
  // Kept at 1 or more because std::clamp needs its lower bound not to exceed the upper, even when
  // there are no levels.
  const int last = std::max(1, ContentRegistry::Get().levelCount());
  // A field that does not hold a number counts as level 1, so stepping up from it gives 2 and
  // stepping down stays at 1.
  const int now = inputLevel ? ParseLevel(inputLevel->text()).value_or(1) : 1;
  // The ends do not wrap round: with 50 levels, stepping up from 50 stays at 50. Only the text
  // changes; the profile moves on Apply.
  SetInputText(std::to_string(std::clamp(now + by, 1, last)));
}

void PopupEditor::Say(const std::string& text) {
  if (engine::Label* l = txtStatus.Get()) l->SetText(text);
  // Empty text serves to clear the status line and is kept out of the log.
  if (!text.empty()) spdlog::info("developer panel: {}", text);
}

}  // namespace game
