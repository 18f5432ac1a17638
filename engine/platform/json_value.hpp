#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class JsonReader;

// One place in a document read by a JsonReader: a value and its path from the top
// ("weaponGroups[2].damage"). Every read that finds something wrong records one fault line
// "file: path: what is wrong" with the reader and gives nullopt (or the fallback), so a
// caller never sees a library exception and never reads a number outside the range it asked
// for. Cheap to copy; valid while its reader lives.
class JsonValue {
 public:
  // The path of this value; empty for the top level.
  const std::string& path() const { return path_; }
  // Records a fault about this value.
  void Fault(std::string_view what) const;
  // Records a fault about the field `key` of this object (whether it is there or not).
  void FaultAt(std::string_view key, std::string_view what) const;
  // The reader this value belongs to.
  JsonReader& reader() const { return *reader_; }
  // The number of faults its reader has recorded so far.
  std::size_t faultCount() const;

  // What kind of value this is.
  bool IsNull() const;
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  // A short text of the value for messages: scalars as written (long strings cut), containers by kind.
  std::string Describe() const;
  // The whole value as JSON text on one line; a number beyond the double range is written as a
  // string of its digits, so the text reads back. Recurses once per level of nesting: for
  // documents read with a depth limit (JsonReader::SetMaxDepth).
  std::string Dump() const;

  // True when this is an object that has `key`.
  bool Has(std::string_view key) const;
  // Elements of an array or members of an object; 0 for anything else.
  std::size_t size() const;
  // The elements of an array, each with its path; empty for anything else.
  std::vector<JsonValue> Elements() const;
  // The members of an object in key order (key, value); empty for anything else.
  std::vector<std::pair<std::string, JsonValue>> Members() const;

  // Faults unless this is an object / an array; true when it is.
  bool ExpectObject() const;
  bool ExpectArray() const;
  // Conversions of this value; nullopt after a fault. Whole numbers accept 3.0 but not 3.5.
  std::optional<std::int32_t> AsInt(std::int32_t min, std::int32_t max) const;
  std::optional<float> AsFloat(float min, float max) const;
  std::optional<bool> AsBool() const;
  // `allowEmpty` false makes "" a fault.
  std::optional<std::string> AsText(bool allowEmpty = false) const;
  // A point [x, y] with both coordinates in [min, max].
  std::optional<Vector2> AsPoint(float min, float max) const;
  // A colour "#RRGGBB" or "#RRGGBBAA".
  std::optional<Color> AsColour() const;
  // A member of an enumeration named by text, looked up with `fromName`; `kind` names the
  // enumeration in the fault, article included ("a weapon group").
  template <class Enum, class FromName>
  std::optional<Enum> AsNamed(std::string_view kind, FromName fromName) const;

  // Fields of an object that must be there: a fault when this is no object, when the field is
  // missing or when it has the wrong type or range.
  std::optional<JsonValue> Field(std::string_view key) const;
  std::optional<JsonValue> Object(std::string_view key) const;
  std::optional<JsonValue> Array(std::string_view key) const;
  std::optional<std::int32_t> Int(std::string_view key, std::int32_t min, std::int32_t max) const;
  std::optional<float> Float(std::string_view key, float min, float max) const;
  std::optional<bool> Bool(std::string_view key) const;
  std::optional<std::string> Text(std::string_view key, bool allowEmpty = false) const;
  std::optional<Vector2> Point(std::string_view key, float min, float max) const;
  std::optional<Color> Colour(std::string_view key) const;
  template <class Enum, class FromName>
  std::optional<Enum> Named(std::string_view key, std::string_view kind, FromName fromName) const;

  // Fields that may be left out: absent gives the fallback without a fault; present with the
  // wrong type or range is a fault and gives the fallback too. A null is a wrong type.
  std::optional<JsonValue> OptionalField(std::string_view key) const;
  std::int32_t IntOr(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t fallback) const;
  float FloatOr(std::string_view key, float min, float max, float fallback) const;
  bool BoolOr(std::string_view key, bool fallback) const;
  std::string TextOr(std::string_view key, std::string fallback, bool allowEmpty = false) const;
  Vector2 PointOr(std::string_view key, float min, float max, Vector2 fallback) const;
  Color ColourOr(std::string_view key, Color fallback) const;
  template <class Enum, class FromName>
  Enum NamedOr(std::string_view key, std::string_view kind, FromName fromName, Enum fallback) const;

  // `key` as an array of objects, each read by `readOne(JsonValue)` -> optional<T>; an entry is
  // kept only when it was read without any fault. Absent with `required` false: empty, no fault.
  template <class T, class ReadOne>
  std::vector<T> ObjectList(std::string_view key, ReadOne readOne, bool required = true) const;
  // `key` as an array of names read as with AsNamed; faulty names are left out.
  template <class Enum, class FromName>
  std::vector<Enum> NamedList(std::string_view key, std::string_view kind, FromName fromName) const;
  // Records a fault for every member of this object whose key is not in `known` (a misspelt
  // field would otherwise be ignored without a word).
  void OnlyKnown(std::initializer_list<std::string_view> known) const;
  // The same for a list of names made at run time.
  void OnlyKnown(std::span<const std::string_view> known) const;

  // "path[index]".
  static std::string At(const std::string& path, std::size_t index);
  // "path.key", or "key" when path is empty.
  static std::string Join(const std::string& path, std::string_view key);

 private:
  friend class JsonReader;
  JsonValue(const void* value, JsonReader* reader, std::string path)
      : value_(value), reader_(reader), path_(std::move(path)) {}

  const void* value_;  // the library's value inside the reader's document
  JsonReader* reader_;
  std::string path_;
};

template <class Enum, class FromName>
std::optional<Enum> JsonValue::AsNamed(std::string_view kind, FromName fromName) const {
  if (!IsString()) {
    Fault("must be the name of " + std::string(kind) + " (a string)");
    return std::nullopt;
  }
  const std::string text = *AsText(true);
  std::optional<Enum> found = fromName(std::string_view(text));
  if (!found) Fault("\"" + text + "\" is not " + std::string(kind));
  return found;
}

template <class Enum, class FromName>
std::optional<Enum> JsonValue::Named(std::string_view key, std::string_view kind, FromName fromName) const {
  const std::optional<JsonValue> value = Field(key);
  if (!value) return std::nullopt;
  return value->AsNamed<Enum>(kind, fromName);
}

template <class Enum, class FromName>
Enum JsonValue::NamedOr(std::string_view key, std::string_view kind, FromName fromName, Enum fallback) const {
  const std::optional<JsonValue> value = OptionalField(key);
  if (!value) return fallback;
  return value->AsNamed<Enum>(kind, fromName).value_or(fallback);
}

template <class T, class ReadOne>
std::vector<T> JsonValue::ObjectList(std::string_view key, ReadOne readOne, bool required) const {
  std::vector<T> list;
  const std::optional<JsonValue> array = required ? Array(key) : OptionalField(key);
  if (!array || !array->ExpectArray()) return list;
  for (const JsonValue& entry : array->Elements()) {
    if (!entry.ExpectObject()) continue;
    const std::size_t before = faultCount();
    std::optional<T> value = readOne(entry);
    if (value && faultCount() == before) list.push_back(std::move(*value));
  }
  return list;
}

template <class Enum, class FromName>
std::vector<Enum> JsonValue::NamedList(std::string_view key, std::string_view kind, FromName fromName) const {
  std::vector<Enum> list;
  const std::optional<JsonValue> array = Array(key);
  if (!array) return list;
  for (const JsonValue& entry : array->Elements())
    if (std::optional<Enum> v = entry.AsNamed<Enum>(kind, fromName)) list.push_back(*v);
  return list;
}

}  // namespace engine
