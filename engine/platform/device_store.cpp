/*
 * Saves the current device store, counting one without a path as saved and logging the reason when
 * a save fails.
 */
#include "engine/platform/device_store.hpp"

#include <spdlog/spdlog.h>

namespace engine {

bool DeviceStore::Save() {
  KeyValueStore& store = Get();
  if (store.Path().empty()) return true;
  std::string error;
  if (store.Save(error)) return true;
  spdlog::error("{}", error);
  return false;
}

}  // namespace engine
