#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup.hpp"

namespace game {

class MissionCellView;

// The day's missions: four cells, each with its progress and its claim, and the time left until
// the missions are replaced. Opening it after the missions' countdown has run out starts a new day
// of missions; so does the countdown running out while it is open.
class PopupDailyMission : public Popup {
 public:
  // Debug log line written while the countdown runs, followed by the time left.
  static constexpr const char* kTimerLogLine = "Daily Mission Timer ";

  std::vector<engine::Ref<MissionCellView>> missionCellViews;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Label> txtMissionTimer;
  engine::Ref<engine::Label> txtNewMissionTimer;
  // Shown by the scene; nothing drives it.
  engine::Ref<engine::GameObject> objCompleteAll;

  // Makes the popup under the popup manager's object.
  static PopupDailyMission* Make(engine::Transform& parent);

  void OnShow() override;
  // Fills the cells with the day's missions, rewires the close button and checks the day.
  void Init();
  // While the missions' countdown runs: logs the time left and returns false. Once it has run
  // out: restarts it, draws a new day of missions, fills the cells with them and returns true.
  bool CheckDailyMissionSchedule();
  // Shows the time left while the countdown runs; replaces the missions when it runs out.
  void Update() override;

 private:
  void FillCells();
};

}  // namespace game
