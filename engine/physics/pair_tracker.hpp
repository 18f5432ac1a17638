#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

// The set of collider pairs that touch (or overlap) after a step, with which side of each pair
// has been told its "enter" yet; turns one step's findings into the pairs that began and ended.
class PairTracker {
 public:
  // An unordered pair of colliders, stored with the smaller id first.
  struct Key {
    ObjectId a;
    ObjectId b;
    // The pair of `x` and `y` in either order.
    static Key Of(ObjectId x, ObjectId y);
    bool Involves(ObjectId id) const { return a == id || b == id; }
    bool operator==(const Key&) const = default;
    bool operator<(const Key& other) const;
  };
  // Which sides of a pair heard their enter: bit 0 for `a`, bit 1 for `b`.
  static constexpr std::uint8_t kToldA = 1;
  static constexpr std::uint8_t kToldB = 2;
  // A pair that ended, with the sides that must now hear its exit.
  struct Ended {
    Key key;
    std::uint8_t told;
  };

  // Replaces the set with `found` (any order, repeats allowed; it is sorted in place). Appends
  // the new pairs to `began` and the pairs that left after an enter was told to `ended`.
  void Update(std::vector<Key>& found, std::vector<Key>& began, std::vector<Ended>& ended);
  // Marks one side (kToldA or kToldB) as told; false when the pair is gone or that side was told.
  bool Announce(const Key& key, std::uint8_t side);
  bool Contains(const Key& key) const;
  // Forgets every pair with `id`; appends to `ended` those that had an enter told.
  void RemoveAll(ObjectId id, std::vector<Ended>& ended);
  std::size_t size() const { return pairs_.size(); }

 private:
  struct Entry {
    Key key;
    std::uint8_t told = 0;
  };
  // Position of `key` in pairs_, or pairs_.size() when absent.
  std::size_t IndexOf(const Key& key) const;

  std::vector<Entry> pairs_;  // sorted by key
  std::vector<Entry> scratch_;
};

}  // namespace engine
