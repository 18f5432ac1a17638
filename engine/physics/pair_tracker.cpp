/*
 * Compares the pairs found in one step with the set kept from before, and remembers which sides
 * have heard an enter. Update merges the two lists, and Announce then marks sides as told. A pair
 * that goes is reported as ended just when some side was told, so no exit comes without an enter.
 * pairs_ must stay sorted by key, since the merge and the binary search in IndexOf rely on it.
 */
#include "engine/physics/pair_tracker.hpp"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {
bool Less(ObjectId x, ObjectId y) { return std::tie(x.index, x.generation) < std::tie(y.index, y.generation); }
}  // namespace

PairTracker::Key PairTracker::Key::Of(ObjectId x, ObjectId y) { return Less(y, x) ? Key{y, x} : Key{x, y}; }

bool PairTracker::Key::operator<(const Key& other) const {
  if (a != other.a) return Less(a, other.a);
  return Less(b, other.b);
}

void PairTracker::Update(std::vector<Key>& found, std::vector<Key>& began, std::vector<Ended>& ended) {
  std::sort(found.begin(), found.end());
  // A repeat left in would no longer match its old entry, already passed by the merge, and would
  // count as a new pair.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  auto leave = [&](const Entry& e) {
    if (e.told != 0) ended.push_back({e.key, e.told});
  };
  // Both lists are sorted: one merge tells what stayed, what came and what went.
  scratch_.clear();
  // Kept pairs {1, 3} and found {1, 2}: 1 stays with its told bits, 2 begins untold, 3 leaves in
  // the last loop.
  std::size_t old = 0;
  for (const Key& key : found) {
    for (; old < pairs_.size() && pairs_[old].key < key; ++old) leave(pairs_[old]);
    if (old < pairs_.size() && pairs_[old].key == key) {
      scratch_.push_back(pairs_[old++]);
    } else {
      scratch_.push_back({key, 0});
      began.push_back(key);
    }
  }
  for (; old < pairs_.size(); ++old) leave(pairs_[old]);
  pairs_.swap(scratch_);
}

std::size_t PairTracker::IndexOf(const Key& key) const {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Entry& e, const Key& k) { return e.key < k; });
  return it != pairs_.end() && it->key == key ? static_cast<std::size_t>(it - pairs_.begin()) : pairs_.size();
}

bool PairTracker::Announce(const Key& key, std::uint8_t side) {
  const std::size_t i = IndexOf(key);
  if (i == pairs_.size() || (pairs_[i].told & side) != 0) return false;
  pairs_[i].told |= side;
  return true;
}

bool PairTracker::Contains(const Key& key) const { return IndexOf(key) != pairs_.size(); }

// Erasing keeps the order of the remaining entries, so pairs_ needs no new sort.
void PairTracker::RemoveAll(ObjectId id, std::vector<Ended>& ended) {
  std::erase_if(pairs_, [&](const Entry& e) {
    if (!e.key.Involves(id)) return false;
    if (e.told != 0) ended.push_back({e.key, e.told});
    return true;
  });
}

}  // namespace engine
