#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/connection.hpp"

namespace engine {

// Listeners of one kind of animation notice, called in the order they subscribed. Each stays
// while the Connection it was given lives (the connection may outlive the list). A listener
// removed during a call is skipped; one added during a call is first called next time.
// Calling allocates nothing.
template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerList() = default;
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  // Adds a listener kept while the returned connection lives.
  [[nodiscard]] Connection Subscribe(Listener listener) {
    const std::uint64_t id = shared_->nextId++;
    shared_->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
    std::weak_ptr<Shared> weak = shared_;
    return Connection([weak, id] {
      const auto shared = weak.lock();
      if (!shared) return;
      for (Entry& e : shared->entries)
        if (e.id == id) e.id = 0;  // swept once no call is running
      shared->Sweep();
    });
  }

  // Calls every listener with `args`.
  void Call(Args... args) {
    const std::shared_ptr<Shared> shared = shared_;  // a listener may destroy the list's owner
    ++shared->calling;
    const std::size_t count = shared->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (shared->entries[i].id == 0) continue;
      // Held by value: a listener that subscribes may move the entries.
      const std::shared_ptr<Listener> listener = shared->entries[i].call;
      (*listener)(args...);
    }
    --shared->calling;
    shared->Sweep();
  }

  // Listeners currently subscribed.
  std::size_t size() const {
    std::size_t n = 0;
    for (const Entry& e : shared_->entries) n += e.id != 0 ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Listener> call;
  };
  struct Shared {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    int calling = 0;
    void Sweep() {
      if (calling == 0) std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
    }
  };

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace engine
