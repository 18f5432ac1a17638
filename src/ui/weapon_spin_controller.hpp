#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/scroll_list_data_source.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "profile/item_id.hpp"

namespace game {

// The spin's reel: the weapons and outfits the player lacks from the spin's groups, laid out
// again and again along a long vertical strip, so a pull sends it spinning through many slots
// before it comes to rest on one. Drives the motion blur of its slots from the reel's speed.
class WeaponSpinController : public engine::Component, public engine::ScrollListDataSource {
 public:
  // Length of a slot along the reel, canvas units.
  static constexpr float kCellSize = 150.0f;
  // Slots the strip holds at least, however few items there are.
  static constexpr int kMinStrip = 60;
  // Seconds of travel a slot's blur covers.
  static constexpr float kBlurSeconds = 1.0f / 30.0f;

  // The items on the reel, once each.
  std::vector<ItemID> datas;
  engine::Ref<engine::ScrollListView> scroller;

  // What the reel offers now: the spin groups' weapons the player lacks, then the spin
  // outfits the player lacks.
  static std::vector<ItemID> GetDatas();
  // Builds a reel showing `visible` slots under `parent` at `at`.
  static WeaponSpinController* Build(engine::Transform& parent, engine::Vector2 at, int visible);

  // Takes the items afresh and rests the reel on the slot in the middle of the strip holding
  // the item it rested on before (or the first item).
  void Reload();
  // Sends the reel gliding at `velocity` canvas units per second (positive: towards later slots).
  void AddVelocity(float velocity);
  // The item of strip slot `dataIndex`.
  ItemID ItemAt(int dataIndex) const;
  // Slots on the strip (a whole number of rounds of the items).
  int StripLength() const;

  int GetNumberOfCells(engine::ScrollListView& list) override;
  float GetCellViewSize(engine::ScrollListView& list, int dataIndex) override;
  engine::ScrollListCell* GetCellView(engine::ScrollListView& list, int dataIndex) override;
  void LateUpdate() override;
};

}  // namespace game
