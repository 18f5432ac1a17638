/*
 * Writes a level record as decimal attributes and reads it back all or nothing, so a damaged
 * element yields no record instead of one half filled with defaults.
 */
#include "profile/level_statistic.hpp"

#include "profile/decimal_text.hpp"

namespace game {

namespace {

std::optional<std::int32_t> ReadInt(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  // pugixml returns an empty handle for a missing attribute, so absence and malformed text both
  // end as nullopt.
  if (!attribute) return std::nullopt;
  return DecimalText::ParseInt32(attribute.value());
}

}  // namespace

void LevelStatistic::Serialize(pugi::xml_node& element) const {
  element.append_attribute("current_checkpoint").set_value(current_checkpoint);
  element.append_attribute("total_checkpoint").set_value(total_checkpoint);
  element.append_attribute("failed").set_value(failedCount);
}

std::optional<LevelStatistic> LevelStatistic::Deserialize(const pugi::xml_node& element) {
  const auto current = ReadInt(element, "current_checkpoint");
  const auto total = ReadInt(element, "total_checkpoint");
  const auto failed = ReadInt(element, "failed");
  // This tests whether the numbers were read, not their values, so a stored 0 is accepted.
  if (!current || !total || !failed) return std::nullopt;
  LevelStatistic record;
  record.current_checkpoint = *current;
  record.total_checkpoint = *total;
  record.failedCount = *failed;
  return record;
}

}  // namespace game
