#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

// A list of parameterless listeners invoked together (a popup's onOpen and onClose).
class ActionEvent {
 public:
  // Adds a listener; it stays until RemoveAllListeners.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Drops every listener.
  void RemoveAllListeners() { listeners_.clear(); }
  // Number of listeners.
  std::size_t size() const { return listeners_.size(); }
  // Calls every listener in the order added. Listeners added or removed during the call take
  // effect from the next Invoke.
  void Invoke() {
    // The snapshot reuses its storage (an event raised every frame, as a path's end is, then
    // costs no allocation); a nested Invoke takes a copy of its own.
    if (invoking_) {
      const std::vector<std::function<void()>> current = listeners_;
      for (const auto& listener : current) listener();
      return;
    }
    invoking_ = true;
    snapshot_ = listeners_;
    for (const auto& listener : snapshot_) listener();
    invoking_ = false;
  }

 private:
  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void()>> snapshot_;
  bool invoking_ = false;
};

}  // namespace game
