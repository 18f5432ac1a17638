#pragma once

#include "config/daily_quest_data.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemIcon;
class PopupDailyMission;

// One of the day's missions on the mission screen: its name, its progress bar while in progress,
// its reward, the claim button once completed, and the tick with the claimed background once the
// reward is taken.
class MissionCellView : public engine::Component {
 public:
  engine::Ref<engine::Label> txtMissionName;
  engine::Ref<ItemIcon> imgRewardIcon;
  engine::Ref<engine::Label> txtRewardCount;
  engine::Ref<engine::GameObject> objProgress;
  // The bar's fill inside objProgress.
  engine::Ref<engine::Image> imgProgressFill;
  engine::Ref<engine::Label> txtProgress;
  engine::Ref<engine::Button> btnClaim;
  engine::Ref<engine::GameObject> objTick;
  engine::Ref<engine::GameObject> objClaimedBG;
  // The mission shown (a row of the mission table, which outlives the cell); null for none.
  DailyQuestData* data = nullptr;
  // The screen the cell belongs to; asked before a claim whether the day is still on.
  engine::Ref<PopupDailyMission> owner;

  // Builds a cell of `size` canvas units at `at` under `parent`.
  static MissionCellView* Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at);

  // Shows `mission` (null hides the cell) in its stored state and rewires the claim button.
  void Init(DailyQuestData* mission);
  // Takes the reward of a completed mission: the claimed flag and the reward go to the store in
  // one write, then coins and gems fly to their counters. Nothing for a mission not completed,
  // already claimed, or whose day has just ended (the screen then shows the new missions).
  void OnClaim();
};

}  // namespace game
