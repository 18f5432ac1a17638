#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "profile/item_id.hpp"

namespace game {

// Reads the fields of one content file and collects what is wrong with it as lines
// "file: field: what is wrong", the field written as a path ("weaponGroups[2].damage").
// Every reader returns nullopt after recording a fault, so callers skip the bad entry.
class ContentReader {
 public:
  // `file` is how fault lines name the file; faults are appended to `faults` (not owned).
  ContentReader(std::string file, std::vector<std::string>& faults);

  // The file as fault lines name it.
  const std::string& file() const { return file_; }
  // Faults recorded through this reader so far.
  std::size_t faultCount() const { return count_; }
  // Records "file: field: what".
  void Fault(std::string_view field, std::string_view what);

  // `parent[key]` when it is an object; a fault otherwise.
  const nlohmann::json* Object(const nlohmann::json& parent, std::string_view key, const std::string& path);
  // `parent[key]` when it is an array; a fault otherwise.
  const nlohmann::json* Array(const nlohmann::json& parent, std::string_view key, const std::string& path);
  // A whole number that fits an int32 and lies in [min, max].
  std::optional<std::int32_t> Int(const nlohmann::json& parent, std::string_view key, const std::string& path,
                                  std::int32_t min, std::int32_t max);
  // A whole number given as a bare JSON value (an element of an array), as Int.
  std::optional<std::int32_t> IntValue(const nlohmann::json& value, const std::string& path, std::int32_t min,
                                       std::int32_t max);
  // A finite number in [min, max].
  std::optional<float> Float(const nlohmann::json& parent, std::string_view key, const std::string& path, float min,
                             float max);
  // A string; `allowEmpty` false makes "" a fault.
  std::optional<std::string> Text(const nlohmann::json& parent, std::string_view key, const std::string& path,
                                  bool allowEmpty = false);
  // An item named by its ItemID name ("COIN").
  std::optional<ItemID> Item(const nlohmann::json& parent, std::string_view key, const std::string& path);
  // An item name given as a bare JSON value (an element of an array).
  std::optional<ItemID> ItemValue(const nlohmann::json& value, const std::string& path);
  // A member of an enumeration named by text, looked up with `fromName`; `kind` names the
  // enumeration in the fault, article included ("a weapon group").
  template <class Enum, class FromName>
  std::optional<Enum> Named(const nlohmann::json& value, const std::string& path, std::string_view kind,
                            FromName fromName);
  // `parent[key]` read as with Named.
  template <class Enum, class FromName>
  std::optional<Enum> NamedField(const nlohmann::json& parent, std::string_view key, const std::string& path,
                                 std::string_view kind, FromName fromName);
  // `parent[key]` as an array of names read as with Named; faulty names are left out.
  template <class Enum, class FromName>
  std::vector<Enum> NamedList(const nlohmann::json& parent, std::string_view key, const std::string& path,
                              std::string_view kind, FromName fromName);
  // `parent[key]` as an array of objects, each read by `readOne(object, path)` -> optional<T>.
  // An entry is kept only when it was read without any fault.
  template <class T, class ReadOne>
  std::vector<T> ObjectList(const nlohmann::json& parent, std::string_view key, const std::string& path,
                            ReadOne readOne);
  // True when `value` is an object; a fault naming `path` otherwise.
  bool IsObject(const nlohmann::json& value, const std::string& path);
  // A colour "#RRGGBB" or "#RRGGBBAA" given as a bare JSON value.
  std::optional<engine::Color> ColourValue(const nlohmann::json& value, const std::string& path);
  // A point [x, y] given as a bare JSON value.
  std::optional<engine::Vector2> PointValue(const nlohmann::json& value, const std::string& path);
  // Records a fault for every key of `object` not in `known` (a misspelt field would
  // otherwise be ignored silently).
  void OnlyKnown(const nlohmann::json& object, const std::string& path, std::initializer_list<std::string_view> known);

  // "path[index]".
  static std::string At(const std::string& path, std::size_t index);
  // "path.key", or "key" when path is empty.
  static std::string Field(const std::string& path, std::string_view key);

 private:
  const nlohmann::json* Member(const nlohmann::json& parent, std::string_view key, const std::string& path);

  std::string file_;
  std::vector<std::string>& faults_;
  std::size_t count_ = 0;
};

template <class Enum, class FromName>
std::optional<Enum> ContentReader::Named(const nlohmann::json& value, const std::string& path, std::string_view kind,
                                         FromName fromName) {
  if (!value.is_string()) {
    Fault(path, "must be the name of " + std::string(kind) + " (a string)");
    return std::nullopt;
  }
  const std::string text = value.get<std::string>();
  std::optional<Enum> found = fromName(std::string_view(text));
  if (!found) Fault(path, "\"" + text + "\" is not " + std::string(kind));
  return found;
}

template <class Enum, class FromName>
std::optional<Enum> ContentReader::NamedField(const nlohmann::json& parent, std::string_view key,
                                              const std::string& path, std::string_view kind, FromName fromName) {
  const nlohmann::json* value = Member(parent, key, path);
  if (value == nullptr) return std::nullopt;
  return Named<Enum>(*value, Field(path, key), kind, fromName);
}

template <class T, class ReadOne>
std::vector<T> ContentReader::ObjectList(const nlohmann::json& parent, std::string_view key, const std::string& path,
                                         ReadOne readOne) {
  std::vector<T> list;
  const nlohmann::json* array = Array(parent, key, path);
  if (array == nullptr) return list;
  const std::string field = Field(path, key);
  for (std::size_t i = 0; i < array->size(); ++i) {
    const std::string at = At(field, i);
    if (!IsObject((*array)[i], at)) continue;
    const std::size_t before = count_;
    std::optional<T> value = readOne((*array)[i], at);
    if (value && count_ == before) list.push_back(std::move(*value));
  }
  return list;
}

template <class Enum, class FromName>
std::vector<Enum> ContentReader::NamedList(const nlohmann::json& parent, std::string_view key, const std::string& path,
                                           std::string_view kind, FromName fromName) {
  std::vector<Enum> list;
  const nlohmann::json* array = Array(parent, key, path);
  if (array == nullptr) return list;
  for (std::size_t i = 0; i < array->size(); ++i)
    if (std::optional<Enum> v = Named<Enum>((*array)[i], At(Field(path, key), i), kind, fromName)) list.push_back(*v);
  return list;
}

}  // namespace game
