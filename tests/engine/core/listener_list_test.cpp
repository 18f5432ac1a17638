#include "engine/core/listener_list.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::ListenerId;
using engine::ListenerList;
using Strings = std::vector<std::string>;

// Listeners are called in the order added; one removed by its id is not called again, and ids
// of removed or unknown listeners do nothing.
TEST(CoreListenerList, RemovesAListenerByItsId) {
  ListenerList<int> list;
  Strings calls;
  const ListenerId a = list.AddListener([&](int n) { calls.push_back("a" + std::to_string(n)); });
  list.AddListener([&](int n) { calls.push_back("b" + std::to_string(n)); });
  list.Invoke(1);
  list.RemoveListener(a);
  list.RemoveListener(a);
  list.RemoveListener(0);
  list.Invoke(2);
  EXPECT_EQ(calls, (Strings{"a1", "b1", "b2"}));
  EXPECT_EQ(list.listenerCount(), 1u);
  EXPECT_EQ(list.AddListener({}), 0u) << "an empty listener is not added";
}

// During a call: a listener removed by an earlier one is skipped, one added is first called on
// the next call, and removing every listener stops the call there.
TEST(CoreListenerList, ChangesDuringACall) {
  ListenerList<> list;
  Strings calls;
  ListenerId second = 0;
  list.AddListener([&] {
    calls.push_back("first");
    list.RemoveListener(second);
    list.AddListener([&] { calls.push_back("added"); });
  });
  second = list.AddListener([&] { calls.push_back("second"); });
  list.Invoke();
  EXPECT_EQ(calls, (Strings{"first"}));
  calls.clear();
  list.RemoveAllListeners();
  list.AddListener([&] {
    calls.push_back("clears");
    list.RemoveAllListeners();
  });
  list.AddListener([&] { calls.push_back("after"); });
  list.Invoke();
  list.Invoke();
  EXPECT_EQ(calls, (Strings{"clears"}));
}

// A connected listener goes with its connection, and with RemoveAllListeners; a connection that
// outlives its list ends without harm.
TEST(CoreListenerList, ConnectionsEndTheirListener) {
  int calls = 0;
  engine::Connection outlives;
  {
    ListenerList<> list;
    {
      const engine::Connection scoped = list.Connect([&] { ++calls; });
      list.Invoke();
    }
    list.Invoke();
    EXPECT_EQ(calls, 1);
    engine::Connection cleared = list.Connect([&] { ++calls; });
    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.listenerCount(), 0u);
    outlives = list.Connect([&] { ++calls; });
  }
  outlives.Disconnect();
  EXPECT_FALSE(outlives.connected());
}

// A listener may destroy the object that owns the list while the list calls it.
TEST(CoreListenerList, AListenerMayDestroyTheListsOwner) {
  auto owner = std::make_unique<ListenerList<>>();
  int later = 0;
  owner->AddListener([&] { owner.reset(); });
  owner->AddListener([&] { ++later; });
  owner->Invoke();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(later, 1) << "the listeners present at the start are still called";
}

}  // namespace
