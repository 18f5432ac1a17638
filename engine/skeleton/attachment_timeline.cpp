/*
 * Picks the last key whose time is not after the asked one by binary search, which needs keys
 * sorted by time.
 */
#include "engine/skeleton/attachment_timeline.hpp"

#include <algorithm>

namespace engine {

const std::string& AttachmentTimeline::NameAt(float time) const {
  const auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return after == keys.begin() ? keys.front().name : (after - 1)->name;
}

}  // namespace engine
