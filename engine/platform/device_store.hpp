#pragma once

#include "engine/platform/key_value_store.hpp"

namespace engine {

// The store the game reads and writes its device keys through. The executable installs the
// store of the data directory; until then (tests, tools) an in-memory store stands in.
class DeviceStore {
 public:
  // The installed store, or the in-memory stand-in.
  static KeyValueStore& Get() { return installed() != nullptr ? *installed() : memory(); }
  // Makes `store` the device store (not owned; nullptr goes back to the stand-in).
  static void Install(KeyValueStore* store) { installed() = store; }
  // Saves the store; false with the reason logged. The stand-in has no file and saves nothing.
  static bool Save();

 private:
  static KeyValueStore*& installed() {
    static KeyValueStore* store = nullptr;
    return store;
  }
  static KeyValueStore& memory() {
    static KeyValueStore store;
    return store;
  }
};

}  // namespace engine
