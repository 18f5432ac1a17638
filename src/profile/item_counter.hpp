#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/label.hpp"
#include "profile/item_id.hpp"

namespace game {

// Shows one item's count of the live profile as the text of the label on the same object.
// Every counter registers itself once, when created, in one process-wide list that
// RefreshAll() runs (the live profile does after every save); it refreshes itself when shown.
// With countSeconds set, a change seen while the counter is shown counts up or down to the new
// number on real time (so it runs while the game is paused) instead of jumping there.
class ItemCounter : public engine::Component {
 public:
  // A counter of itemID; add it after the object's Label, which it takes when created.
  explicit ItemCounter(ItemID itemID = ItemID::COIN);
  ~ItemCounter() override;
  ItemCounter(const ItemCounter&) = delete;
  ItemCounter& operator=(const ItemCounter&) = delete;

  // The label on the same object, taken once at creation; empty when there was none or it is gone.
  engine::Ref<engine::Label> label;
  // The item shown; set in the scene.
  ItemID itemID;
  // Seconds a change of count takes to count to the new number; 0 (the default) jumps there.
  float countSeconds = 0.0f;

  // If the label still exists, shows the decimal count of itemID in CurrentUser::main(), or "0"
  // without a live profile: counting to it when countSeconds is set, the counter is shown and
  // it had shown a different count, else at once.
  void Refresh();
  // The count last read from the profile (what the label shows or counts to); absent before the
  // first refresh with a label.
  std::optional<int> count() const { return count_; }
  // Refreshes every counter that exists.
  static void RefreshAll();
  // How many counters are registered.
  static std::size_t registeredCount();

  void Awake() override { label = GetComponent<engine::Label>(); }
  void OnEnable() override { Refresh(); }

 private:
  std::optional<int> count_;
  engine::Tween counting_;
};

}  // namespace game
