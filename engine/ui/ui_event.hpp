#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/connection.hpp"

namespace engine {

// A list of listeners called in the order they were added (a Button's onClick). Listeners may
// add or remove listeners while it is invoked; the change applies from the next Invoke.
class UiEvent {
 public:
  using Listener = std::function<void()>;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  // Adds a listener kept until RemoveAllListeners or the event's end.
  void AddListener(Listener listener);
  // Adds a listener kept while the returned connection lives (engine code that cleans up after itself).
  [[nodiscard]] Connection Connect(Listener listener);
  // Drops every listener, connected ones included.
  void RemoveAllListeners();
  // Calls every listener.
  void Invoke();
  std::size_t listenerCount() const { return entries_->size(); }

 private:
  struct Entry {
    std::uint64_t id;
    Listener call;
  };
  std::uint64_t Add(Listener listener);

  // Shared so a connection that outlives the event can tell it is gone.
  std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
