/*
 * Shows the day's missions and swaps in a new set when the profile's mission countdown runs out.
 * OnShow fills the cells and then checks the countdown; Update repeats the check while the popup
 * is open and otherwise writes the time left. Starting a new day restarts the countdown, draws new
 * quests, schedules two reminders and fills the cells again. None of this happens until the true
 * time is known.
 */
#include "ui/popup_daily_mission.hpp"

#include <chrono>
#include <cstddef>
#include <string>

#include <spdlog/spdlog.h>

#include "config/daily_quest_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/current_user.hpp"
#include "profile/true_time.hpp"
#include "services/game_notifications_manager.hpp"
#include "ui/mission_cell_view.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr int kCells = DailyQuestManager::kQuestCount;
constexpr float kCellHeight = 250.0f;
constexpr float kCellGap = 24.0f;

// Null when there is no user or the user has no mission schedule; both callers then leave the
// missions as they are.
CustomSchedule* MissionSchedule() {
  CurrentUser* user = CurrentUser::main();
  return user != nullptr ? user->dailyMissionSchedule.get() : nullptr;
}

}  // namespace

PopupDailyMission* PopupDailyMission::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupDailyMission", PopupKit::kTallCardSize, "Daily Missions",
                                                     PopupKit::kTallCardOffset);
  auto* popup = shell.root->gameObject().AddComponent<PopupDailyMission>();
  popup->root = &shell.card->gameObject();
  engine::Transform& card = shell.card->transform();
  popup->btnClose = PopupKit::MakeCloseButton(*shell.card);
  PopupKit::MakeLabel(card, "TxtTimerLabel", "New missions in", {600, 60}, {0, 555}, 40, PopupKit::kMuted,
                      engine::FontStyle::Regular);
  popup->txtMissionTimer = PopupKit::MakeLabel(card, "TxtMissionTimer", "...", {600, 80}, {0, 492}, 60, PopupKit::kGold);
  const float top = 315.0f;
  for (int k = 0; k < kCells; ++k) {
    // Each cell sits 250 + 24 = 274 units below the one before: y is 315 for the first, 41 for the
    // second and -233 for the third.
    MissionCellView* cell =
        MissionCellView::Build(card, {880, kCellHeight}, {0, top - static_cast<float>(k) * (kCellHeight + kCellGap)});
    cell->owner = popup;
    popup->missionCellViews.emplace_back(cell);
  }
  engine::RectTransform* foot = PopupKit::MakeRect(card, "ObjCompleteAll", {880, 100}, {0, -690});
  popup->objCompleteAll = &foot->gameObject();
  popup->txtNewMissionTimer = PopupKit::MakeLabel(foot->transform(), "TxtNewMissionTimer", "...", {880, 70}, {0, 0},
                                                  38, PopupKit::kMuted, engine::FontStyle::Regular);
  return popup;
}

void PopupDailyMission::OnShow() {
  Popup::OnShow();
  Init();
}

void PopupDailyMission::Init() {
  // Comes before the day check, which fills the cells only when it starts a new day.
  FillCells();
  PopupKit::WireClose(btnClose, this);
  CheckDailyMissionSchedule();
}

void PopupDailyMission::FillCells() {
  const auto& current = DailyQuestManager::Instance()->currentQuestData;
  for (std::size_t k = 0; k < missionCellViews.size(); ++k) {
    MissionCellView* cell = missionCellViews[k].Get();
    if (cell == nullptr) continue;
    // Cell k shows quest k. When no quests are drawn, or there are fewer than the cells, the cell
    // gets null and hides.
    cell->Init(current && k < current->size() ? (*current)[k] : nullptr);
  }
}

bool PopupDailyMission::CheckDailyMissionSchedule() {
  CustomSchedule* schedule = MissionSchedule();
  // Without a known time there is no day to end (and the countdown could not restart).
  if (schedule == nullptr || !TrueTime::IsKnown()) return false;
  if (schedule->IsCountDown()) {
    spdlog::debug("{}{}", kTimerLogLine, schedule->GetTimer());
    return false;
  }
  spdlog::debug("Reset Daily Mission");
  // The countdown has to be restarted here; left expired, it would make the next Update draw yet
  // another set of missions.
  schedule->OnResetTimer();
  DailyQuestManager::Instance()->InitNewQuest();
  spdlog::info("daily missions: a new day of missions");
  GameNotificationsManager* reminders = GameNotificationsManager::Instance();
  // The two reminders are an hour apart: this one comes after 24 hours, the one announcing the
  // coming restart after 23.
  reminders->SendReminder("Daily Mission", "Mission has been restart, are you ready to complete?",
                          std::chrono::days(1));
  reminders->SendReminder("Daily Mission",
                          "The mission is about to restart quickly complete to receive attractive rewards!",
                          std::chrono::hours(23));
  // Cells still showing yesterday's missions would offer claims on missions that are gone.
  FillCells();
  return true;
}

void PopupDailyMission::Update() {
  CustomSchedule* schedule = MissionSchedule();
  // A popup that is already closing starts no new day; the next opening makes the check instead.
  if (schedule == nullptr || isClosing || !TrueTime::IsKnown()) return;
  // The frame that replaces the missions leaves both timer labels alone; a later Update that finds
  // the countdown running writes them.
  if (!schedule->IsCountDown()) {
    CheckDailyMissionSchedule();
    return;
  }
  const std::string left = schedule->GetTimer();
  if (engine::Label* label = txtMissionTimer.Get()) label->SetText(left);
  if (engine::Label* label = txtNewMissionTimer.Get()) label->SetText("Missions renew in " + left);
}

}  // namespace game
