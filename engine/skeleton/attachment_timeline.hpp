#pragma once

#include <string>
#include <vector>

namespace engine {

// Which attachment one slot shows over an animation; each key holds until the next one.
class AttachmentTimeline {
 public:
  struct Key {
    float time = 0.0f;
    // The attachment's name; empty shows nothing.
    std::string name;
  };

  explicit AttachmentTimeline(int slotIndex) : slot(slotIndex) {}

  // The name in force at `time` (the first key's before it). Needs at least one key.
  const std::string& NameAt(float time) const;

  int slot;
  std::vector<Key> keys;
};

}  // namespace engine
