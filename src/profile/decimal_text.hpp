#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Strict decimal integers as the profile text stores them: an optional '-' and digits, nothing else.
class DecimalText {
 public:
  // The int32 written in text; nullopt when it is empty, has other characters or is out of range.
  static std::optional<std::int32_t> ParseInt32(std::string_view text);
  // The int64 written in text; nullopt when it is empty, has other characters or is out of range.
  static std::optional<std::int64_t> ParseInt64(std::string_view text);
};

}  // namespace game
