#include "profile/item_counter.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/tween/ui_tweens.hpp"
#include "profile/current_user.hpp"
#include "profile/decimal_text.hpp"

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
  const int value = user != nullptr ? user->GetItem(itemID) : 0;
  const std::optional<int> before = std::exchange(count_, value);
  if (before == value && counting_.IsActive()) return;  // a save that changed nothing of ours
  counting_.Kill();
  if (countSeconds > 0.0f && before.has_value() && *before != value && gameObject().activeInHierarchy()) {
    // From the number on show: mid-way when an earlier change was still counting.
    const int from = DecimalText::ParseInt32(text->text()).value_or(*before);
    counting_ = engine::UiTweens::Count(*text, from, value, countSeconds).SetUpdate(true);
    return;
  }
  text->SetText(std::to_string(value));
}

void ItemCounter::RefreshAll() {
  // A refresh may create or destroy counters; walk a copy and skip the ones gone meanwhile.
  const std::vector<ItemCounter*> snapshot = Registered();
  for (ItemCounter* counter : snapshot)
    if (std::find(Registered().begin(), Registered().end(), counter) != Registered().end()) counter->Refresh();
}

std::size_t ItemCounter::registeredCount() { return Registered().size(); }

}  // namespace game
