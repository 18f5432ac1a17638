#pragma once

#include <cstdint>
#include <optional>

#include <pugixml.hpp>

namespace game {

// One level's record in the profile (User::sessions): failures and checkpoints reached.
class LevelStatistic {
 public:
  // Times a play of the level ended without reaching its last checkpoint.
  std::int32_t failedCount = 0;
  // Highest checkpoint reached.
  std::int32_t current_checkpoint = 0;
  // Checkpoints of the level.
  std::int32_t total_checkpoint = 1;

  // True when current_checkpoint >= total_checkpoint.
  bool complete() const { return current_checkpoint >= total_checkpoint; }

  // Adds "current_checkpoint", "total_checkpoint" and "failed" (failedCount), in that order, as decimals.
  void Serialize(pugi::xml_node& element) const;
  // The record from those three attributes; nullopt when one is missing or not a decimal int32.
  static std::optional<LevelStatistic> Deserialize(const pugi::xml_node& element);

  bool operator==(const LevelStatistic&) const = default;
};

}  // namespace game
