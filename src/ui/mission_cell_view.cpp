/*
 * Shows one daily mission as a card and pays out its reward. Build lays out the parts for all
 * states, Init fills them from a mission and picks the visible ones, and OnClaim grants the reward
 * and switches the card to its claimed look. The mission is a borrowed pointer that can go out of
 * date when the day changes, so OnClaim has the owning popup check the schedule before it touches
 * the data.
 */
#include "ui/mission_cell_view.hpp"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "config/daily_quest_manager.hpp"
#include "core/audio_manager.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fx/fx_manager.hpp"
#include "profile/current_user.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_daily_mission.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr const char* kMissionLocation = "PopupDailyMission";
constexpr engine::Color kCellColor = engine::Color::FromHex(0x2A3258);
constexpr engine::Color kClaimedTint = engine::Color::FromHex(0x2F6B45);
constexpr engine::Color kBarBack = engine::Color::FromHex(0x121831);
constexpr engine::Color kBarFill = engine::Color::FromHex(0x3A8DDE);

}  // namespace

MissionCellView* MissionCellView::Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at) {
  engine::RectTransform* rect = PopupKit::MakeRect(parent, "MissionCell", size, at);
  auto* back = rect->gameObject().AddComponent<engine::Image>();
  back->SetColor(kCellColor);
  back->SetCornerRadius(24.0f);
  auto* cell = rect->gameObject().AddComponent<MissionCellView>();
  engine::Transform& t = rect->transform();
  const float left = -size.x * 0.5f;
  const float right = size.x * 0.5f;

  engine::RectTransform* claimed = PopupKit::MakeRect(t, "ObjClaimedBG", size, {0, 0});
  auto* tint = claimed->gameObject().AddComponent<engine::Image>();
  tint->SetColor(kClaimedTint);
  tint->SetCornerRadius(24.0f);
  cell->objClaimedBG = &claimed->gameObject();

  // Positions are centres, so the 460 wide label at left + 270 begins 40 units inside the card's
  // left edge. The progress bar below uses the same numbers and lines up with it.
  engine::Label* name = PopupKit::MakeLabel(t, "TxtMissionName", "", {460, 70}, {left + 270, 50}, 48);
  name->SetAlignment(engine::Label::Alignment::Left);
  cell->txtMissionName = name;
  engine::RectTransform* bar = PopupKit::MakeRect(t, "ObjProgress", {460, 56}, {left + 270, -45});
  auto* groove = bar->gameObject().AddComponent<engine::Image>();
  groove->SetColor(kBarBack);
  groove->SetCornerRadius(28.0f);
  engine::RectTransform* fill = PopupKit::MakeRect(bar->transform(), "Fill", {460, 56}, {0, 0});
  auto* fillImage = fill->gameObject().AddComponent<engine::Image>();
  fillImage->SetColor(kBarFill);
  fillImage->SetCornerRadius(28.0f);
  fillImage->SetFilled(engine::Image::FillMethod::Horizontal, 0, 0.0f);
  cell->imgProgressFill = fillImage;
  // A child of the bar, so hiding the bar for a completed mission hides the count too.
  cell->txtProgress = PopupKit::MakeLabel(bar->transform(), "TxtProgress", "0/0", {440, 50}, {0, 0}, 36);
  cell->objProgress = &bar->gameObject();

  cell->imgRewardIcon = PopupKit::MakeIcon(t, "ImgRewardIcon", ItemID::COIN, {84, 84}, {right - 310, 20});
  cell->txtRewardCount = PopupKit::MakeLabel(t, "TxtRewardCount", "0", {130, 60}, {right - 310, -55}, 42, PopupKit::kGold);
  cell->btnClaim = PopupKit::MakeButton(t, "BtnClaim", "Claim", PopupKit::Tone::Green, {200, 140}, {right - 130, 0});
  // Shares the claim button's place: Init shows the tick only for a claimed mission and the button
  // only for a completed, unclaimed one.
  cell->objTick = PopupKit::MakeTick(t, "ObjTick", 120, {right - 130, 0});
  return cell;
}

// Can be called again to show another mission or fresh progress, as it sets each part's state
// anew. Null hides the whole card and leaves the parts as they were.
void MissionCellView::Init(DailyQuestData* mission) {
  data = mission;
  gameObject().SetActive(mission != nullptr);
  if (mission == nullptr) return;
  const bool completed = mission->isCompleted();
  const bool claimed = mission->isClaimed();
  const int count = mission->completeCount();
  if (engine::Label* name = txtMissionName.Get()) name->SetText(mission->name());
  if (ItemIcon* icon = imgRewardIcon.Get()) icon->SetItem(mission->rewardID);
  if (engine::Label* reward = txtRewardCount.Get()) reward->SetText(std::to_string(mission->rewardCount));
  if (engine::GameObject* progress = objProgress.Get()) progress->SetActive(!completed);
  if (engine::Label* progress = txtProgress.Get())
    progress->SetText(std::to_string(count) + "/" + std::to_string(mission->targetCount));
  // A target of zero or less gives an empty bar instead of a division by zero. Otherwise the share
  // is clamped: 3 of 5 fills 0.6, and 7 of 5 fills 1 rather than 1.4.
  if (engine::Image* fill = imgProgressFill.Get())
    fill->SetFillAmount(mission->targetCount > 0
                            ? std::clamp(static_cast<float>(count) / static_cast<float>(mission->targetCount), 0.0f, 1.0f)
                            : 0.0f);
  if (engine::GameObject* tick = objTick.Get()) tick->SetActive(claimed);
  if (engine::GameObject* back = objClaimedBG.Get()) back->SetActive(claimed);
  if (engine::Button* claim = btnClaim.Get()) claim->gameObject().SetActive(completed && !claimed);
  PopupKit::Wire(btnClaim, this, &MissionCellView::OnClaim);
}

void MissionCellView::OnClaim() {
  // The day may have ended since the screen was filled: the missions are then replaced and the
  // old one is gone, whatever its button still showed.
  if (PopupDailyMission* popup = owner.Get(); popup != nullptr && popup->CheckDailyMissionSchedule()) return;
  // Read only after the schedule check above, which can replace the missions.
  DailyQuestData* mission = data;
  CurrentUser* user = CurrentUser::main();
  // The state is tested again here, not taken from the button's visibility, so a repeated call
  // after a claim pays nothing more.
  if (mission == nullptr || user == nullptr || !mission->isCompleted() || mission->isClaimed()) return;
  const ItemID reward = mission->rewardID;
  const int amount = mission->rewardCount;
  // The claimed flag and the reward go to the store in the same file write.
  mission->SetIsClaimed(true);
  user->AddItems({{reward, amount}});
  spdlog::info("daily mission: {} claimed ({} {})", mission->name(), amount, ItemIDName(reward));
  // Switches just the parts that a claim changes; the progress bar was already hidden when Init
  // found the mission completed.
  if (engine::GameObject* tick = objTick.Get()) tick->SetActive(true);
  if (engine::GameObject* back = objClaimedBG.Get()) back->SetActive(true);
  if (engine::Button* claim = btnClaim.Get()) claim->gameObject().SetActive(false);
  // Only currency rewards are reported as earned and get the collecting effect. Other items are
  // granted above without either.
  if (IsCurrency(reward)) {
    FirebaseAnalyticsManager::Instance()->earn_virtual_currency(reward, amount, kMissionLocation);
    // Falls back to the card's own transform when the icon is gone, so the effect still has a
    // starting point.
    engine::Transform* from = imgRewardIcon ? &imgRewardIcon->transform() : &transform();
    FxManager::Instance()->OnShowCollectedItem(amount, reward, from, 1.0f);
  }
  // Outside the currency branch, so it plays for every successful claim.
  AudioManager::Instance()->PlaySound("Pop_DailyMission_Nhan_thuong");
}

}  // namespace game
