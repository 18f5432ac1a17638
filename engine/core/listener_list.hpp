#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/connection.hpp"

namespace engine {

// Names one listener of a ListenerList, for RemoveListener; 0 names none.
using ListenerId = std::uint64_t;

// The engine's one kind of event: listeners of one notice (a button's click, an animation's
// completion, a step of the frame), called in the order they were added. A listener stays until
// it is removed by its id, until RemoveAllListeners, or, when it came with a Connection, until
// that connection ends (the connection may outlive the list). A listener removed during a call
// is skipped; one added during a call is first called next time. Calling allocates nothing.
template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerList() = default;
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  // Adds `listener`; its id, or 0 when it is empty (nothing is added).
  ListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    const ListenerId id = shared_->nextId++;
    shared_->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  // Removes the listener `id`; nothing when it is gone already or 0.
  void RemoveListener(ListenerId id) {
    if (id == 0) return;
    for (Entry& e : shared_->entries)
      if (e.id == id) e.id = 0;  // swept once no call is running
    shared_->Sweep();
  }
  // Adds `listener`, kept while the returned connection lives.
  [[nodiscard]] Connection Connect(Listener listener) {
    const ListenerId id = AddListener(std::move(listener));
    if (id == 0) return {};
    std::weak_ptr<Shared> weak = shared_;
    return Connection([weak, id] {
      if (const auto shared = weak.lock()) {
        for (Entry& e : shared->entries)
          if (e.id == id) e.id = 0;
        shared->Sweep();
      }
    });
  }
  // Removes every listener, connected ones included.
  void RemoveAllListeners() {
    for (Entry& e : shared_->entries) e.id = 0;
    shared_->Sweep();
  }

  // Calls every listener with `args`.
  void Invoke(Args... args) {
    const std::shared_ptr<Shared> shared = shared_;  // a listener may destroy the list's owner
    ++shared->calling;
    const std::size_t count = shared->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (shared->entries[i].id == 0) continue;
      // Held by value: a listener that adds one may move the entries.
      const std::shared_ptr<Listener> listener = shared->entries[i].call;
      (*listener)(args...);
    }
    --shared->calling;
    shared->Sweep();
  }

  // Listeners currently added.
  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (const Entry& e : shared_->entries) n += e.id != 0 ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> call;
  };
  struct Shared {
    std::vector<Entry> entries;
    ListenerId nextId = 1;
    int calling = 0;
    void Sweep() {
      if (calling == 0) std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
    }
  };

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace engine
