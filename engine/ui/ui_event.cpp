#include "engine/ui/ui_event.hpp"

#include <algorithm>

namespace engine {

std::uint64_t UiEvent::Add(Listener listener) {
  const std::uint64_t id = nextId_++;
  entries_->push_back({id, std::move(listener)});
  return id;
}

void UiEvent::AddListener(Listener listener) {
  if (listener) Add(std::move(listener));
}

Connection UiEvent::Connect(Listener listener) {
  if (!listener) return {};
  const std::uint64_t id = Add(std::move(listener));
  std::weak_ptr<std::vector<Entry>> weak = entries_;
  return Connection([weak, id] {
    if (auto entries = weak.lock()) std::erase_if(*entries, [id](const Entry& e) { return e.id == id; });
  });
}

void UiEvent::RemoveAllListeners() { entries_->clear(); }

void UiEvent::Invoke() {
  // A listener may change the list (or destroy the button holding this event): call a copy.
  const std::vector<Entry> calls = *entries_;
  for (const Entry& e : calls) e.call();
}

}  // namespace engine
