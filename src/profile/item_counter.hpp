#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "profile/item_id.hpp"

namespace game {

// Shows one item's count of the live profile as the text of a label on the same object.
// Every counter registers itself once, when created, in one process-wide list that
// RefreshAll() runs (the live profile does after every save); it refreshes itself when shown.
class ItemCounter : public engine::Component {
 public:
  // Sets the label's text.
  using TextSetter = std::function<void(const std::string&)>;

  // A counter of itemID writing through setText (empty: no label, Refresh does nothing).
  explicit ItemCounter(ItemID itemID = ItemID::COIN, TextSetter setText = {});
  ~ItemCounter() override;
  ItemCounter(const ItemCounter&) = delete;
  ItemCounter& operator=(const ItemCounter&) = delete;

  // The item shown; set in the scene.
  ItemID itemID;

  // Sets the label's text to the decimal count of itemID in CurrentUser::main(), or "0" without one.
  void Refresh();
  // Refreshes every counter that exists.
  static void RefreshAll();
  // How many counters are registered.
  static std::size_t registeredCount();

  void OnEnable() override { Refresh(); }

 private:
  TextSetter setText_;
};

}  // namespace game
