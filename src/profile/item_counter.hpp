#pragma once

#include <cstddef>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/label.hpp"
#include "profile/item_id.hpp"

namespace game {

// Shows one item's count of the live profile as the text of the label on the same object.
// Every counter registers itself once, when created, in one process-wide list that
// RefreshAll() runs (the live profile does after every save); it refreshes itself when shown.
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

  // If the label still exists, sets its text to the decimal count of itemID in CurrentUser::main(),
  // or "0" without a live profile.
  void Refresh();
  // Refreshes every counter that exists.
  static void RefreshAll();
  // How many counters are registered.
  static std::size_t registeredCount();

  void Awake() override { label = GetComponent<engine::Label>(); }
  void OnEnable() override { Refresh(); }
};

}  // namespace game
