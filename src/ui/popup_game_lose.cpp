/*
 * Shows the lost level with a restart button and, by a chance that grows with the losses, a button
 * to skip it for a video. Make builds the widgets, Awake wires them and OnShow fills them in. Both
 * buttons end in Close, whose listener shows an interstitial and then reloads the game. Skipping
 * differs only in that the level is advanced before the close.
 */
#include "ui/popup_game_lose.hpp"

#include <string>

#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr const char* kLocation = "PopupGameLose";

}  // namespace

PopupGameLose* PopupGameLose::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupGameLose", {900, 900}, "Defeated", {0, 40});
  auto* popup = shell.root->gameObject().AddComponent<PopupGameLose>();
  popup->root = &shell.card->gameObject();
  engine::Transform& card = shell.card->transform();
  popup->txtLevel = PopupKit::MakeLabel(card, "TxtLevel", "Level 1", {700, 90}, {0, 240}, 64, PopupKit::kMuted);
  PopupKit::MakeLabel(card, "Hint", "Try again: the aim line shows\nwhere your arrow goes.", {760, 150}, {0, 110}, 44,
                      PopupKit::kCream, engine::FontStyle::Regular);
  popup->btnSkipLevel =
      PopupKit::MakeButton(card, "BtnSkipLevel", "Skip level", PopupKit::Tone::Yellow, {620, 160}, {0, -80});
  popup->btnRestartLevel =
      PopupKit::MakeButton(card, "BtnRestartLevel", "Restart", PopupKit::Tone::Green, {560, 160}, {0, -280});
  return popup;
}

void PopupGameLose::Awake() {
  Popup::Awake();
  PopupKit::Wire(btnSkipLevel, this, &PopupGameLose::OnSkipLevel);
  PopupKit::Wire(btnRestartLevel, this, &PopupGameLose::OnRestartLevel);
}

void PopupGameLose::OnShow() {
  Popup::OnShow();
  AudioManager::Instance()->PlaySound("Pop_Lose_Open");
  CurrentUser* user = CurrentUser::main();
  // Without a user profile the popup shows level 1 and counts no losses, so the skip is not
  // offered.
  const int level = user != nullptr ? user->level() : 1;
  if (engine::Label* t = txtLevel.Get()) t->SetText("Level " + std::to_string(level));
  int failed = 0;
  if (user != nullptr) {
    const auto record = user->sessions.find(level);
    if (record != user->sessions.end()) failed = record->second.failedCount;
  }
  const float r = engine::Random::value();
  // With the draw r from 0 to 1, no loss gives a chance of -0.3 and one loss 0, so the button
  // stays hidden. Two losses give 0.3, four give 0.9, and from five on (1.2) it always shows.
  if (engine::Button* b = btnSkipLevel.Get()) b->gameObject().SetActive(r < SkipChance(failed));
  // The handlers disable the buttons they belong to, so each showing has to enable them again.
  OnReset();
  onClose.AddListener([] {
    AdsManager::Instance()->ShowInterstitial([] {
      if (GameManager* lvl = GameManager::Existing()) lvl->Reload();
    });
  });
}

void PopupGameLose::OnReset() {
  for (const engine::Ref<engine::Button>& b : {btnSkipLevel, btnRestartLevel})
    if (engine::Button* button = b.Get()) button->SetInteractable(true);
}

void PopupGameLose::OnRestartLevel() {
  AudioManager::Instance()->PlaySound("Button_Click");
  // Disabled at once, so a second tap can't restart while the popup is closing.
  if (engine::Button* b = btnRestartLevel.Get()) b->SetInteractable(false);
  Close();
}

void PopupGameLose::OnSkipLevel() {
  AudioManager::Instance()->PlaySound("Button_Click");
  if (engine::Button* b = btnSkipLevel.Get()) b->SetInteractable(false);
  FirebaseAnalyticsManager::Instance()->videoAds(kLocation);
  engine::Ref<PopupGameLose> self(this);
  AdsManager::Instance()->ShowRewardBasedVideo([self](bool watched) {
    PopupGameLose* popup = self.Get();
    if (popup == nullptr) return;
    // The button comes back whatever the outcome, so that a failed video can be tried again.
    if (engine::Button* b = popup->btnSkipLevel.Get()) b->SetInteractable(true);
    if (!watched) {
      if (GameScene* scene = GameScene::instance())
        scene->OnShowWarning("Video ads is not ready yet.Please try again!", "Warning", {});
      return;
    }
    // The level is skipped before Close, because closing leads to the reload, which should already
    // find the next level.
    if (MapManager* maps = GameManager::Maps()) maps->SkipLevel();
    popup->Close();
  });
}

}  // namespace game
