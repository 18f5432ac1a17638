/*
 * Turns raw JSON values into checked C++ values, recording a fault line and returning null or
 * nullopt for whatever does not fit. Keyed readers first go through Member, which reports a parent
 * that is not an object or a key that is absent, and then test the value's own type and range.
 * Callers pass the path of the parent along, and Field and At extend it so a fault deep in a file
 * names its exact place, such as "groups[2].damage".
 */
#include "config/content_reader.hpp"

#include <cmath>
#include <limits>

namespace game {

// Keeps a reference to the caller's vector, which must outlive the reader.
ContentReader::ContentReader(std::string file, std::vector<std::string>& faults)
    : file_(std::move(file)), faults_(faults) {}

// The push and the count belong together: ObjectList drops an entry when count_ grew while reading
// it, so an uncounted line would let a faulty entry through.
void ContentReader::Fault(std::string_view field, std::string_view what) {
  faults_.push_back(file_ + ": " + std::string(field) + ": " + std::string(what));
  ++count_;
}

std::string ContentReader::At(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

std::string ContentReader::Field(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// The pointer returned points into `parent` and is valid only while that document lives unchanged.
// A key holding JSON null counts as present and is left to the caller's type test.
const nlohmann::json* ContentReader::Member(const nlohmann::json& parent, std::string_view key,
                                            const std::string& path) {
  if (!parent.is_object()) {
    Fault(path.empty() ? "(top level)" : path, "must be an object");
    return nullptr;
  }
  const auto it = parent.find(key);
  if (it == parent.end()) {
    Fault(Field(path, key), "missing");
    return nullptr;
  }
  return &*it;
}

const nlohmann::json* ContentReader::Object(const nlohmann::json& parent, std::string_view key,
                                            const std::string& path) {
  const nlohmann::json* value = Member(parent, key, path);
  // A null here was already reported by Member, so one mistake gives one line.
  if (value != nullptr && !value->is_object()) {
    Fault(Field(path, key), "must be an object");
    return nullptr;
  }
  return value;
}

const nlohmann::json* ContentReader::Array(const nlohmann::json& parent, std::string_view key,
                                           const std::string& path) {
  const nlohmann::json* value = Member(parent, key, path);
  if (value != nullptr && !value->is_array()) {
    Fault(Field(path, key), "must be an array");
    return nullptr;
  }
  return value;
}

std::optional<std::int32_t> ContentReader::Int(const nlohmann::json& parent, std::string_view key,
                                               const std::string& path, std::int32_t min, std::int32_t max) {
  const nlohmann::json* value = Member(parent, key, path);
  if (value == nullptr) return std::nullopt;
  return IntValue(*value, Field(path, key), min, max);
}

std::optional<std::int32_t> ContentReader::IntValue(const nlohmann::json& value, const std::string& path,
                                                    std::int32_t min, std::int32_t max) {
  // JSON has one number type; 3.0 is accepted as 3 but 3.5 is a typo worth reporting.
  const double number = value.is_number() ? value.get<double>() : 0.5;
  // A value that is not a number became 0.5 above, so it fails the floor test and gets the same
  // fault. The int32 limits must be tested before the cast, because converting an out-of-range
  // double is undefined.
  if (std::floor(number) != number || number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max()) {
    Fault(path, "must be a whole number");
    return std::nullopt;
  }
  const auto whole = static_cast<std::int32_t>(number);
  // With min 1 and max 7, a 9 is reported as "must be between 1 and 7, not 9".
  if (whole < min || whole > max) {
    Fault(path,
          "must be between " + std::to_string(min) + " and " + std::to_string(max) + ", not " + std::to_string(whole));
    return std::nullopt;
  }
  return whole;
}

std::optional<float> ContentReader::Float(const nlohmann::json& parent, std::string_view key, const std::string& path,
                                          float min, float max) {
  const nlohmann::json* value = Member(parent, key, path);
  if (value == nullptr) return std::nullopt;
  const std::string field = Field(path, key);
  if (!value->is_number()) {
    Fault(field, "must be a number");
    return std::nullopt;
  }
  const auto number = value->get<float>();
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(number >= min && number <= max)) {
    Fault(field, "must be between " + nlohmann::json(min).dump() + " and " + nlohmann::json(max).dump() + ", not " +
                     value->dump());
    return std::nullopt;
  }
  return number;
}

std::optional<std::string> ContentReader::Text(const nlohmann::json& parent, std::string_view key,
                                               const std::string& path, bool allowEmpty) {
  const nlohmann::json* value = Member(parent, key, path);
  if (value == nullptr) return std::nullopt;
  // The type test must come first, since get_ref throws on a value that is not a string.
  if (!value->is_string() || (!allowEmpty && value->get_ref<const std::string&>().empty())) {
    Fault(Field(path, key), allowEmpty ? "must be a string" : "must be a non-empty string");
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<ItemID> ContentReader::Item(const nlohmann::json& parent, std::string_view key, const std::string& path) {
  const nlohmann::json* value = Member(parent, key, path);
  if (value == nullptr) return std::nullopt;
  return ItemValue(*value, Field(path, key));
}

bool ContentReader::IsObject(const nlohmann::json& value, const std::string& path) {
  if (value.is_object()) return true;
  Fault(path, "must be an object");
  return false;
}

std::optional<ItemID> ContentReader::ItemValue(const nlohmann::json& value, const std::string& path) {
  return Named<ItemID>(value, path, "an item", [](std::string_view name) { return ItemIDFromName(name); });
}

std::optional<engine::Color> ContentReader::ColourValue(const nlohmann::json& value, const std::string& path) {
  engine::Color colour;
  if (!value.is_string() || !engine::Color::Parse(value.get<std::string>(), colour)) {
    Fault(path, value.dump() + " is not a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return std::nullopt;
  }
  return colour;
}

std::optional<engine::Vector2> ContentReader::PointValue(const nlohmann::json& value, const std::string& path) {
  // The size is tested before indexing, as reading past the end of a const array is undefined. [3,
  // 4.5] passes; [3] and [3, 4, 5] do not.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    Fault(path, value.dump() + " is not a point [x, y]");
    return std::nullopt;
  }
  const engine::Vector2 p{value[0].get<float>(), value[1].get<float>()};
  // A number that is finite as a double can exceed the float range, as 1e39 does, and become
  // infinite.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    Fault(path, "the point must be finite");
    return std::nullopt;
  }
  return p;
}

void ContentReader::OnlyKnown(const nlohmann::json& object, const std::string& path,
                              std::initializer_list<std::string_view> known) {
  // Iterating an array would yield its indexes as keys and report each one as an unknown field.
  if (!object.is_object()) return;
  for (const auto& [key, value] : object.items()) {
    bool listed = false;
    for (std::string_view k : known) listed = listed || k == key;
    if (!listed) Fault(Field(path, key), "unknown field");
  }
}

}  // namespace game
