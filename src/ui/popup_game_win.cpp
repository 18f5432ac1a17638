/*
 * Shows the results of a won level, pays the coins for the boss and the enemies, and can pay them
 * a second time for a video. OnShow works out the amounts, decides which rows are visible and lays
 * out the card, with the counters still at zero. OnOpenPopupComplete then animates the counters
 * and the outfit bar and grants the coins. Between them, bossCoin, enemyCoin and
 * IsShowOutfitProgress carry the decisions, and OnX2Coin uses the same amounts again. Closing
 * leads through an interstitial to a reload of the game.
 */
#include "ui/popup_game_win.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "config/config_data_manager.hpp"
#include "config/daily_quest_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fx/fx_manager.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "profile/profile_assistant.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"
#include "ui/popup_manager.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

// Names this popup as the source in both the video and the currency analytics.
constexpr const char* kLocation = "PopupGameWin";
constexpr float kWinCameraSize = 8.0f;
// The card's layout: room for the title band at the top, a margin at the bottom, a gap between pieces.
constexpr float kTopMargin = 190.0f;
constexpr float kBottomMargin = 60.0f;
constexpr float kGap = 26.0f;

int ProfileLevel() {
  const CurrentUser* user = CurrentUser::main();
  return user != nullptr ? user->level() : 1;
}

// One reward row: a badge, "xN", a coin and "+N".
struct Row {
  // Only carries the pointers from MakeRow to Make, which stores them in the popup's own fields.
  engine::GameObject* object;
  engine::Label* count;
  engine::Label* coins;
  engine::GameObject* coinIcon;
};

// Builds one row with zeroed counters. Both callers pass y = 0, since LayOut sets the final
// position at each showing.
Row MakeRow(engine::Transform& card, const char* name, const char* badge, Color badgeColor, float y) {
  engine::RectTransform* row = PopupKit::MakeRect(card, name, {820, 150}, {0, y});
  auto* back = row->gameObject().AddComponent<engine::Image>();
  back->SetColor(Color::FromHex(0x141A33));
  back->SetCornerRadius(30);
  // Backgrounds and badges are decoration, so they are kept from catching taps.
  back->SetRaycastTarget(false);
  auto* chip =
      PopupKit::MakeRect(row->transform(), "Badge", {190, 100}, {-290, 0})->gameObject().AddComponent<engine::Image>();
  chip->SetColor(badgeColor);
  chip->SetCornerRadius(50);
  chip->SetRaycastTarget(false);
  PopupKit::MakeLabel(chip->transform(), "Text", badge, {170, 80}, {0, 2}, 46, PopupKit::kCream)
      ->SetOutline(PopupKit::kInk);
  engine::Label* count =
      PopupKit::MakeLabel(row->transform(), "Count", "x0", {180, 100}, {-90, 0}, 64, PopupKit::kCream);
  ItemIcon* coin = PopupKit::MakeIcon(row->transform(), "Coin", ItemID::COIN, {96, 96}, {90, 0});
  engine::Label* coins =
      PopupKit::MakeLabel(row->transform(), "Coins", "+0", {250, 100}, {260, 0}, 68, PopupKit::kGold);
  // Left alignment keeps the "+" in place beside the coin while the number grows digits during the
  // count.
  coins->SetAlignment(engine::Label::Alignment::Left);
  coins->SetOutline(PopupKit::kInk);
  return {&row->gameObject(), count, coins, &coin->gameObject()};
}

}  // namespace

PopupGameWin* PopupGameWin::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupGameWin", {940, 1280}, "Victory!", {0, 40});
  auto* popup = shell.root->gameObject().AddComponent<PopupGameWin>();
  popup->root = &shell.card->gameObject();
  popup->isPopupGameWin = true;
  engine::Transform& card = shell.card->transform();
  popup->txtLevel = PopupKit::MakeLabel(card, "TxtLevel", "Level 1", {700, 90}, {0, 420}, 64, PopupKit::kMuted);

  // The outfit-unlock bar: the outfit it leads to, a track, the fill and the percentage.
  engine::RectTransform* outfit = PopupKit::MakeRect(card, "NewOutfitBG", {820, 200}, {0, 230});
  auto* outfitBack = outfit->gameObject().AddComponent<engine::Image>();
  outfitBack->SetColor(Color::FromHex(0x141A33));
  outfitBack->SetCornerRadius(30);
  outfitBack->SetRaycastTarget(false);
  PopupKit::MakeLabel(outfit->transform(), "Caption", "New outfit", {500, 60}, {-60, 58}, 40, PopupKit::kMuted);
  // The track is moved 60 to the left and so ends at 220, which leaves room for the 160-wide
  // outfit icon starting at 230.
  auto* track = PopupKit::MakeRect(outfit->transform(), "Track", {560, 56}, {-60, -20})
                    ->gameObject()
                    .AddComponent<engine::Image>();
  track->SetColor(Color::FromHex(0x0B0E1E));
  track->SetCornerRadius(28);
  track->SetRaycastTarget(false);
  // The fill is 12 smaller than the track both ways, so 6 of the track shows as a rim on every
  // side.
  auto* fill =
      PopupKit::MakeRect(track->transform(), "Fill", {548, 44}, {0, 0})->gameObject().AddComponent<engine::Image>();
  fill->SetColor(Color::FromHex(0x4CC36B));
  fill->SetGradientTop(Color::FromHex(0x8FE3A2));
  fill->SetCornerRadius(22);
  fill->SetFilled(engine::Image::FillMethod::Horizontal, 0, 0.0f);
  fill->SetRaycastTarget(false);
  popup->imgNewOutfitProgress = fill;
  popup->txtNewOutfitProgress =
      PopupKit::MakeLabel(track->transform(), "Percent", "0%", {200, 56}, {0, 0}, 40, PopupKit::kCream);
  popup->txtNewOutfitProgress->SetOutline(PopupKit::kInk);
  // The icon starts without an item; OnShow finds it by its ItemIcon component and sets the outfit
  // to be won.
  auto* figure = PopupKit::MakeIcon(outfit->transform(), "Outfit", ItemID::None, {160, 160}, {310, 0});
  figure->gameObject().SetName("OutfitIcon");
  popup->objNewOutfitBG = &outfit->gameObject();

  const Row boss = MakeRow(card, "BossReward", "BOSS", Color::FromHex(0xD8433B), 0);
  popup->objBossReward = boss.object;
  popup->txtBossCount = boss.count;
  popup->txtCoinBossCount = boss.coins;
  popup->tfBossCoinIcon = boss.coinIcon;
  const Row enemies = MakeRow(card, "EnemyReward", "FOES", Color::FromHex(0x3A3F5C), 0);
  popup->objEnemyReward = enemies.object;
  popup->txtEnemyCount = enemies.count;
  popup->txtCoinEnemyCount = enemies.coins;
  popup->tfEnemyCoinIcon = enemies.coinIcon;

  popup->btnX2Coin = PopupKit::MakeButton(card, "BtnX2Coin", "x2 Coins", PopupKit::Tone::Yellow, {620, 160}, {0, -330});
  popup->btnNextLevel =
      PopupKit::MakeButton(card, "BtnNextLevel", "Next", PopupKit::Tone::Green, {460, 150}, {0, -520});
  // Done sits exactly where Next does. OnReset hides it, and OnX2Coin swaps it in once the coins
  // have been doubled.
  popup->btnDone = PopupKit::MakeButton(card, "BtnDone", "Done", PopupKit::Tone::Green, {460, 150}, {0, -520});
  return popup;
}

void PopupGameWin::Awake() {
  Popup::Awake();
  PopupKit::Wire(btnNextLevel, this, &PopupGameWin::OnNextLevel);
  // Next and Done share a handler: both simply close the popup.
  PopupKit::Wire(btnDone, this, &PopupGameWin::OnNextLevel);
  PopupKit::Wire(btnX2Coin, this, &PopupGameWin::OnX2Coin);
}

void PopupGameWin::OnShow() {
  Popup::OnShow();
  if (GameScene* scene = GameScene::instance()) scene->OnDisableLevelProgress();
  // Resetting comes before everything that reads the buttons, because LayOut counts only active
  // objects and the x2 button may have been hidden by an earlier doubling.
  OnReset();
  GameManager* level = GameManager::Existing();
  // Normal speed is restored in two places: the engine's current scale and the target that the
  // input manager keeps for itself.
  engine::Time::SetTimeScale(1.0f);
  if (level != nullptr)
    if (InputManager* input = level->inputManager.Get()) input->SetTargetTimeScale(1.0f);
  if (engine::Camera* camera = engine::Camera::main()) engine::Tweens::OrthographicSize(*camera, kWinCameraSize, 1.0f);
  AudioManager::Instance()->PlaySound("Pop_Win_Open");

  // The bar opens at the progress from before this win; OnOpenPopupComplete moves it on from the
  // same lastProgressOutfit value.
  const int lastProgress = level != nullptr ? level->lastProgressOutfit : 0;
  const OutfitData* next =
      IsShowOutfitProgress ? ConfigDataManager::Instance()->OutfitDataManager().NextRewardOutfit() : nullptr;
  if (next != nullptr) {
    if (engine::Image* bar = imgNewOutfitProgress.Get()) bar->SetFillAmount(static_cast<float>(lastProgress) / 100.0f);
    if (engine::Label* text = txtNewOutfitProgress.Get()) text->SetText(std::to_string(lastProgress) + "%");
    if (engine::GameObject* bg = objNewOutfitBG.Get()) {
      for (engine::Transform* child : bg->transform().children())
        if (auto* icon = child->gameObject().GetComponent<ItemIcon>()) icon->SetItem(next->id);
    }
    AudioManager::Instance()->PlaySound("Pop_Win_Outfit_Percent");
  } else {
    // With no outfit left to work towards, the flag is cleared as well as the bar hidden, so that
    // OnOpenPopupComplete skips the animation and the reward.
    IsShowOutfitProgress = false;
    if (engine::GameObject* bg = objNewOutfitBG.Get()) bg->SetActive(false);
  }

  if (engine::Label* t = txtLevel.Get()) t->SetText("Level " + std::to_string(ProfileLevel()));
  const Map* map = GameManager::CurrentMap();
  const bool boss = map != nullptr && map->isBossMap;
  // The amounts are only worked out here and not yet paid. They are zeroed first, so that a win
  // without a boss or without kills doesn't keep an earlier value.
  bossCoin = 0;
  if (boss) {
    if (engine::Label* t = txtBossCount.Get()) t->SetText("x1");
    bossCoin = kBossReward;
    if (engine::Label* t = txtCoinBossCount.Get()) t->SetText("+0");
  }
  if (engine::GameObject* row = objBossReward.Get()) row->SetActive(boss);
  enemyCoin = 0;
  // Without a game manager the kill count is 0, which hides the enemy row and pays nothing for it.
  const int killed = level != nullptr ? level->killedEnemyCount() : 0;
  if (killed > 0) {
    if (engine::Label* t = txtEnemyCount.Get()) {
      std::string count = "x";
      count += std::to_string(killed);
      t->SetText(count);
    }
    enemyCoin = killed * kEnemyReward;
    if (engine::Label* t = txtCoinEnemyCount.Get()) t->SetText("+0");
  }
  if (engine::GameObject* row = objEnemyReward.Get()) row->SetActive(killed > 0);
  // This must follow the SetActive calls above, since the card's height depends on which rows are
  // on.
  LayOut();

  // The manager is looked up only after the ad has finished, and the reload is dropped if it no
  // longer exists.
  onClose.AddListener([] {
    AdsManager::Instance()->ShowInterstitial([] {
      if (GameManager* lvl = GameManager::Existing()) lvl->Reload();
    });
  });

  // The rescue quest advances by the map's conTinNum, or by 0 when there is no map; the level
  // quest advances by one for each showing.
  DailyQuestManager::Instance()->AchieveQuest(DailyQuestData::DailyQuestType::Rescue_Hostages,
                                              map != nullptr ? map->conTinNum : 0);
  DailyQuestManager::Instance()->AchieveQuest(DailyQuestData::DailyQuestType::Complete_Levels, 1);
  if (level != nullptr) {
    if (MapManager* maps = level->mapManager.Get()) {
      // The checkpoint is raised to the total before the update, so that the statistics are taken
      // from a level passed to its end.
      maps->current_checkpoint = maps->total_checkpoint;
      maps->UpdateLevelStatistic();
    }
  }
}

// Adds up the heights of the active pieces to size the card, then places them from the top down.
// With everything shown, the pieces take 90 + 200 + 150 + 150 + 160 + 150 = 900, five gaps take
// 130 and the margins 250, which makes 1280. Without the boss row the card is 150 + 26 shorter, at
// 1104.
void PopupGameWin::LayOut() {
  // What shows, from the top: the level, the outfit bar, the reward rows, then the buttons
  // (x2 and Next, or Done in Next's place). The card grows or shrinks to hold them.
  struct Piece {
    engine::GameObject* object;
    float height;
  };
  // The order here is the order on the card. Done is left out because it takes Next's place and
  // would otherwise add a second button's height.
  engine::GameObject* rows[] = {txtLevel ? &txtLevel->gameObject() : nullptr,
                                objNewOutfitBG.Get(),
                                objBossReward.Get(),
                                objEnemyReward.Get(),
                                btnX2Coin ? &btnX2Coin->gameObject() : nullptr,
                                btnNextLevel ? &btnNextLevel->gameObject() : nullptr};
  std::vector<Piece> shown;
  shown.reserve(std::size(rows));
  for (engine::GameObject* o : rows) {
    if (o == nullptr || !o->activeSelf()) continue;
    const auto* rect = o->GetComponent<engine::RectTransform>();
    shown.push_back({o, rect != nullptr ? rect->sizeDelta().y : 0.0f});
  }
  float height = kTopMargin + kBottomMargin;
  for (const Piece& p : shown) height += p.height;
  // There is one gap fewer than there are pieces. The empty case is handled apart because size() -
  // 1 is unsigned and would wrap round to a huge number.
  height += kGap * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  engine::GameObject* card = root.Get();
  if (auto* cardRect = card != nullptr ? card->GetComponent<engine::RectTransform>() : nullptr)
    cardRect->SetSizeDelta({cardRect->sizeDelta().x, height});
  // Positions are measured from the card's centre, so a height of 1280 starts the pieces at 640 -
  // 190 = 450. The level label, 90 high, is then centred at 405, and the next piece begins at 450
  // - 90 - 26 = 334.
  float top = height * 0.5f - kTopMargin;
  for (const Piece& p : shown) {
    if (auto* rect = p.object->GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({0.0f, top - p.height * 0.5f});
    // Done is positioned while still hidden, because OnX2Coin shows it without calling LayOut
    // again.
    if (btnNextLevel && p.object == &btnNextLevel->gameObject() && btnDone) {
      if (auto* done = btnDone->gameObject().GetComponent<engine::RectTransform>())
        done->SetAnchoredPosition({0.0f, top - p.height * 0.5f});
    }
    top -= p.height + kGap;
  }
}

// Starts the counters once the opening is complete and pays out the coins. Each amount is granted
// in full right away, so the payment doesn't depend on a label existing or on its count reaching
// the end.
void PopupGameWin::OnOpenPopupComplete() {
  GameManager* level = GameManager::Existing();
  if (IsShowOutfitProgress) {
    const int old = level != nullptr ? level->lastProgressOutfit : 0;
    const int now = OutfitDataManager::NewOutfitProgress();
    // A full 100 points would take 5 seconds, so going from 20 to 50 takes 1.5. Progress that has
    // dropped gives 0 and not a negative duration.
    const float d = std::max(0.0f, static_cast<float>(now - old) / 100.0f * 5.0f);
    if (engine::Image* bar = imgNewOutfitProgress.Get()) {
      engine::Tween fill = engine::UiTweens::Fill(*bar, now >= 100 ? 1.0f : static_cast<float>(now) / 100.0f, d)
                               .SetEase(engine::Ease::OutQuint)
                               .SetUpdate(true);
      // The outfit is claimed only when the bar has visibly filled up. If TakeProgressReward
      // returns nothing, no outfit screen is opened.
      if (now >= 100) {
        fill.OnComplete([] {
          const OutfitData* outfit = ConfigDataManager::Instance()->OutfitDataManager().TakeProgressReward();
          if (outfit == nullptr) return;
          if (GameScene* scene = GameScene::instance()) scene->OnNewOutfit(outfit->id, true, {});
        });
      }
    }
    if (engine::Label* text = txtNewOutfitProgress.Get()) {
      engine::Ref<engine::Label> label(text);
      // The text runs with the same duration and ease as the bar, so the percentage and the fill
      // stay in step.
      engine::Tweens::To([old] { return static_cast<float>(old); },
                         [label](float v) {
                           if (engine::Label* l = label.Get())
                             l->SetText(std::to_string(static_cast<int>(v + 0.5f)) + "%");
                         },
                         static_cast<float>(now), d)
          .SetEase(engine::Ease::OutQuint)
          .SetUpdate(true)
          .SetTarget(text->gameObject());
    }
  }
  if (engine::Label* t = txtBossCount.Get(); t != nullptr && bossCoin > 0) CountUp(*t, "x", 0, 1, 1.0f, false);
  if (bossCoin > 0) {
    // Coins count up at 50 a second on average, so an amount of 200 would run for 4 seconds.
    if (engine::Label* t = txtCoinBossCount.Get())
      CountUp(*t, "+", 0, bossCoin, static_cast<float>(bossCoin) / 50.0f, true);
    GrantRow(bossCoin, tfBossCoinIcon.Get());
  }
  const int killed = level != nullptr ? level->killedEnemyCount() : 0;
  // Kills count at ten a second: 25 of them take 2.5 seconds.
  if (engine::Label* t = txtEnemyCount.Get(); t != nullptr && killed > 0)
    CountUp(*t, "x", 0, killed, static_cast<float>(killed) / 10.0f, false);
  if (enemyCoin > 0) {
    if (engine::Label* t = txtCoinEnemyCount.Get())
      CountUp(*t, "+", 0, enemyCoin, static_cast<float>(enemyCoin) / 50.0f, true);
    GrantRow(enemyCoin, tfEnemyCoinIcon.Get());
  }
  const int profileLevel = ProfileLevel();
  // A rating is asked for at three profile levels only, and not from a player known to have rated.
  // Without a ProfileAssistant the player is treated as not having rated. The registration test
  // comes last and keeps OpenPopup from being called for a popup that isn't registered.
  if ((profileLevel == 6 || profileLevel == 16 || profileLevel == 31) &&
      (ProfileAssistant::main() == nullptr || !ProfileAssistant::main()->IsRatedGame()) &&
      PopupManager::IsRegistered(PopupID::PopupRateGame))
    PopupManager::Instance()->OpenPopup(PopupID::PopupRateGame);
}

void PopupGameWin::CountUp(engine::Label& label, const char* prefix, int from, int to, float seconds, bool quintic) {
  engine::Ref<engine::Label> target(&label);
  const std::string head = prefix;
  engine::Tween count = engine::Tweens::To([from] { return static_cast<float>(from); },
                                           [target, head](float v) {
                                             if (engine::Label* l = target.Get())
                                               l->SetText(head + std::to_string(static_cast<int>(v + 0.5f)));
                                           },
                                           static_cast<float>(to), seconds)
                            .SetUpdate(true)
                            .SetTarget(label.gameObject());
  // Coin amounts ask for this ease, which slows towards the end; the boss and kill counts keep the
  // tween's default.
  if (quintic) count.SetEase(engine::Ease::OutQuint);
}

// Reports the coins as earned, then passes them to the collect effect with the row's coin icon as
// the starting point. A missing icon passes a null start but still hands over the amount.
void PopupGameWin::GrantRow(int coins, engine::GameObject* from) {
  FirebaseAnalyticsManager::Instance()->earn_virtual_currency(ItemID::COIN, coins, kLocation);
  FxManager::Instance()->OnCollectItem(coins, ItemID::COIN, from != nullptr ? &from->transform() : nullptr, 1.0f);
}

// Undoes what the handlers leave behind: disabled buttons, a hidden x2, a Next scaled to zero and
// a visible Done.
void PopupGameWin::OnReset() {
  for (const engine::Ref<engine::Button>& b : {btnNextLevel, btnDone, btnX2Coin})
    if (engine::Button* button = b.Get()) button->SetInteractable(true);
  if (engine::Button* b = btnX2Coin.Get()) b->gameObject().SetActive(true);
  if (engine::Button* b = btnNextLevel.Get()) b->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (engine::Button* b = btnDone.Get()) b->gameObject().SetActive(false);
}

void PopupGameWin::OnNextLevel() {
  // All the buttons go off together, so neither a second close nor a video can be started while
  // the popup closes.
  for (const engine::Ref<engine::Button>& b : {btnNextLevel, btnDone, btnX2Coin})
    if (engine::Button* button = b.Get()) button->SetInteractable(false);
  AudioManager::Instance()->PlaySound("Button_Click");
  Close();
}

// Pays the amounts from OnShow once more after a watched video. The first payment has already been
// made, so only the difference is granted: with 30 enemy coins, another 30 are paid and the label
// runs from +30 to +60 in 0.6 seconds. The stored amounts themselves stay unchanged.
void PopupGameWin::OnX2Coin() {
  AudioManager::Instance()->PlaySound("Button_Click");
  if (engine::Button* b = btnX2Coin.Get()) b->SetInteractable(false);
  FirebaseAnalyticsManager::Instance()->videoAds(kLocation);
  engine::Ref<PopupGameWin> self(this);
  AdsManager::Instance()->ShowRewardBasedVideo([self](bool watched) {
    PopupGameWin* popup = self.Get();
    // The video may end after the popup is gone, in which case nothing more is done.
    if (popup == nullptr) return;
    // Enabled again first, so that a video that wasn't watched can be retried; after a watched one
    // the button is hidden further down.
    if (engine::Button* b = popup->btnX2Coin.Get()) b->SetInteractable(true);
    if (!watched) {
      if (GameScene* scene = GameScene::instance())
        scene->OnShowWarning("Video ads is not ready yet.Please try again!", "Warning", {});
      return;
    }
    if (popup->bossCoin > 0) {
      if (engine::Label* t = popup->txtCoinBossCount.Get())
        popup->CountUp(*t, "+", popup->bossCoin, 2 * popup->bossCoin, static_cast<float>(popup->bossCoin) / 50.0f,
                       true);
      popup->GrantRow(popup->bossCoin, popup->tfBossCoinIcon.Get());
    }
    if (popup->enemyCoin > 0) {
      if (engine::Label* t = popup->txtCoinEnemyCount.Get())
        popup->CountUp(*t, "+", popup->enemyCoin, 2 * popup->enemyCoin, static_cast<float>(popup->enemyCoin) / 50.0f,
                       true);
      popup->GrantRow(popup->enemyCoin, popup->tfEnemyCoinIcon.Get());
    }
    // Hiding the button limits the doubling to once per showing, since only OnReset brings it
    // back.
    if (engine::Button* b = popup->btnX2Coin.Get()) b->gameObject().SetActive(false);
    // Next is shrunk to nothing while its object stays active, which is why OnReset restores its
    // scale and not its active state.
    if (engine::Button* b = popup->btnNextLevel.Get()) b->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    if (engine::Button* b = popup->btnDone.Get()) b->gameObject().SetActive(true);
  });
}

}  // namespace game
