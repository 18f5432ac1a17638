#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// The remote tuning values: built-in defaults, replaced by fetched values once a fetch has
// been activated. Until then every lookup answers the caller's default.
class FirebaseRemote {
 public:
  using Value = std::variant<std::int64_t, double>;

  // Registers the built-in default of every key.
  FirebaseRemote();

  // True once fetched values are active.
  bool IsInit = false;
  // The built-in defaults, in the order they are registered with the service.
  std::vector<std::pair<std::string, Value>> defaults;

  // Makes `values` the active ones and sets IsInit (the fetch's completion calls this).
  void Activate(std::map<std::string, Value> values);
  // `valueDefault` until activated; then the active value truncated to 32 bits, or
  // `valueDefault` when the key has no value.
  int GetIntValue(const std::string& key, int valueDefault) const;
  // As GetIntValue, with the active value narrowed to float.
  float GetFloatValue(const std::string& key, float valueDefault) const;

 private:
  std::map<std::string, Value> active_;
};

}  // namespace game
