#include "profile/item_counter.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "profile/current_user.hpp"

namespace game {

namespace {

// Counters unregister on destruction, so the list never holds a dead one.
std::vector<ItemCounter*>& Registered() {
  static std::vector<ItemCounter*> counters;
  return counters;
}

}  // namespace

ItemCounter::ItemCounter(ItemID id) : itemID(id) { Registered().push_back(this); }

ItemCounter::~ItemCounter() { std::erase(Registered(), this); }

void ItemCounter::Refresh() {
  engine::Label* text = label.Get();
  if (text == nullptr) return;
  CurrentUser* user = CurrentUser::main();
  text->SetText(user != nullptr ? std::to_string(user->GetItem(itemID)) : "0");
}

void ItemCounter::RefreshAll() {
  // A refresh may create or destroy counters; walk a copy and skip the ones gone meanwhile.
  const std::vector<ItemCounter*> snapshot = Registered();
  for (ItemCounter* counter : snapshot)
    if (std::find(Registered().begin(), Registered().end(), counter) != Registered().end()) counter->Refresh();
}

std::size_t ItemCounter::registeredCount() { return Registered().size(); }

}  // namespace game
