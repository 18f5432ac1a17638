/*
 * Turns places in a parsed JSON document into checked C++ values, and reports what does not fit to
 * the reader. A required read such as Int looks its key up with Field, which makes a child value
 * carrying its own path, and then converts that child with AsInt; the reads ending in Or go
 * through OptionalField and end in a fallback. Children point into the reader's document and share
 * its reader, so they must not be used once that reader has read another document. The kind of a
 * value is tested before the library's typed getters run, because those throw on a mismatch.
 */
#include "engine/platform/json_value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/json_reader.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

// Strings longer than this are cut in messages: a fault line stays one readable line.
constexpr std::size_t kLongestQuote = 40;

// Undoes the type erasure that keeps the JSON library out of the header. The cast checks nothing,
// so value_ must have been made from a pointer to exactly this Json type.
const Json& Raw(const void* value) { return *static_cast<const Json*>(value); }

// The shortest text that reads back as `value` ("0.05", not "0.0500000007").
std::string Shortest(float value) {
  // The longest shortest-form floats, such as "-1.1754944e-38", take well under 32 characters, so
  // the error code is not looked at. to_chars writes no terminating zero; the returned end pointer
  // gives the length.
  char text[32];
  const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
  return std::string(text, end);
}

std::string Range(const std::string& min, const std::string& max) { return "between " + min + " and " + max; }

// The digits of a number beyond the double range (the reader keeps them as a binary value, which
// no JSON text gives); nullopt for any other value.
std::optional<std::string> BeyondDouble(const Json& j) {
  if (!j.is_binary()) return std::nullopt;
  const std::vector<std::uint8_t>& digits = j.get_binary();
  return std::string(digits.begin(), digits.end());
}

// Faults a number beyond the double range; true when `j` is one.
bool FaultBeyondDouble(const JsonValue& value, const Json& j) {
  const std::optional<std::string> digits = BeyondDouble(j);
  if (digits) value.Fault(*digits + " is beyond the double range");
  return digits.has_value();
}

}  // namespace

// At the top level the path is empty, so element 2 is simply "[2]".
std::string JsonValue::At(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Chained with At this builds paths step by step: Join("", "weaponGroups"), then At with 2, then
// Join with "damage" gives "weaponGroups[2].damage".
std::string JsonValue::Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

void JsonValue::Fault(std::string_view what) const { reader_->Fault(path_, what); }

void JsonValue::FaultAt(std::string_view key, std::string_view what) const { reader_->Fault(Join(path_, key), what); }

// The count covers the whole reader, not this value alone. ObjectList compares it before and after
// reading an entry to learn whether something inside that entry was faulty.
std::size_t JsonValue::faultCount() const { return reader_->faultCount(); }

bool JsonValue::IsNull() const { return Raw(value_).is_null(); }
bool JsonValue::IsObject() const { return Raw(value_).is_object(); }
bool JsonValue::IsArray() const { return Raw(value_).is_array(); }
bool JsonValue::IsString() const { return Raw(value_).is_string(); }

std::string JsonValue::Describe() const {
  const Json& j = Raw(value_);
  if (const std::optional<std::string> digits = BeyondDouble(j)) return *digits;
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array";
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    // The limit counts bytes, not characters: a text of 41 bytes becomes its first 40 and "...".
    // dump then adds the quotes and escapes, so the message can be somewhat longer.
    const Json cut = text.size() > kLongestQuote ? Json(text.substr(0, kLongestQuote) + "...") : j;
    // A cut may split a character: replace what is not UTF-8 rather than throw.
    return cut.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return j.dump();
}

std::string JsonValue::Dump() const {
  // The library's dump would write the binary stand-ins as objects of bytes: dump a copy in
  // which each of them is turned back into its digits, as a string.
  Json copy = Raw(value_);
  // A work list instead of recursion. The pointers in it stay valid because values are only
  // replaced where they stand; no array or object in the copy grows or shrinks.
  std::vector<Json*> pending{&copy};
  while (!pending.empty()) {
    Json& value = *pending.back();
    pending.pop_back();
    if (const std::optional<std::string> digits = BeyondDouble(value)) {
      value = *digits;
    } else if (value.is_structured()) {
      for (Json& inner : value) pending.push_back(&inner);
    }
  }
  return copy.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool JsonValue::Has(std::string_view key) const { return Raw(value_).is_object() && Raw(value_).contains(key); }

std::size_t JsonValue::size() const {
  const Json& j = Raw(value_);
  // The library's own size() is 1 for a number, string or boolean, hence the test for containers.
  return j.is_array() || j.is_object() ? j.size() : 0;
}

std::vector<JsonValue> JsonValue::Elements() const {
  std::vector<JsonValue> out;
  const Json& j = Raw(value_);
  if (!j.is_array()) return out;
  out.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) out.push_back(JsonValue(&j[i], reader_, At(path_, i)));
  return out;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
  std::vector<std::pair<std::string, JsonValue>> out;
  const Json& j = Raw(value_);
  if (!j.is_object()) return out;
  for (auto it = j.begin(); it != j.end(); ++it)
    out.emplace_back(it.key(), JsonValue(&it.value(), reader_, Join(path_, it.key())));
  return out;
}

bool JsonValue::ExpectObject() const {
  if (IsObject()) return true;
  Fault("must be an object");
  return false;
}

bool JsonValue::ExpectArray() const {
  if (IsArray()) return true;
  Fault("must be an array");
  return false;
}

std::optional<std::int32_t> JsonValue::AsInt(std::int32_t min, std::int32_t max) const {
  const Json& j = Raw(value_);
  if (FaultBeyondDouble(*this, j)) return std::nullopt;
  // JSON has one number type: 3.0 is taken as 3, but 3.5 is a slip worth reporting.
  double number = 0.0;
  // Unsigned is tested first because is_number_integer() is true for it as well. Read as int64,
  // 18446744073709551615 would turn into -1 and could pass the range check.
  if (j.is_number_unsigned()) {
    // Above 2^53 the double may be rounded, which is harmless: such a number is still far outside
    // the int32 range and is refused below.
    number = static_cast<double>(j.get<std::uint64_t>());
  } else if (j.is_number_integer()) {
    number = static_cast<double>(j.get<std::int64_t>());
  } else if (j.is_number_float()) {
    number = j.get<double>();
  }
  // A value that is no number leaves `number` at 0.0, which would look whole, so the type is
  // tested too. For 3.5 the floor is 3 and differs; for 3.0 it is equal.
  if (!j.is_number() || !std::isfinite(number) || std::floor(number) != number) {
    Fault("must be a whole number");
    return std::nullopt;
  }
  // Both bounds convert to double exactly. This check must stay ahead of the cast, since
  // converting a double outside the int32 range is undefined.
  if (number < min || number > max) {
    Fault("must be " + Range(std::to_string(min), std::to_string(max)) + ", not " + Describe());
    return std::nullopt;
  }
  return static_cast<std::int32_t>(number);
}

std::optional<float> JsonValue::AsFloat(float min, float max) const {
  const Json& j = Raw(value_);
  if (FaultBeyondDouble(*this, j)) return std::nullopt;
  if (!j.is_number()) {
    Fault("must be a number");
    return std::nullopt;
  }
  // Compared before narrowing, so 1e308 is out of range rather than an infinite float.
  const double number = j.get<double>();
  // Written as a negated "inside" test so that a NaN would fail it. Infinite bounds let every
  // finite double through, so a caller passing them must check the narrowed result itself, as
  // ParseEntry in the key-value store does.
  if (!(number >= min && number <= max)) {
    Fault("must be " + Range(Shortest(min), Shortest(max)) + ", not " + Describe());
    return std::nullopt;
  }
  return static_cast<float>(number);
}

std::optional<bool> JsonValue::AsBool() const {
  const Json& j = Raw(value_);
  // No conversion is tried: 0, 1 and "true" are faults.
  if (!j.is_boolean()) {
    Fault("must be true or false");
    return std::nullopt;
  }
  return j.get<bool>();
}

std::optional<std::string> JsonValue::AsText(bool allowEmpty) const {
  const Json& j = Raw(value_);
  if (!j.is_string() || (!allowEmpty && j.get_ref<const std::string&>().empty())) {
    Fault(allowEmpty ? "must be a string" : "must be a non-empty string");
    return std::nullopt;
  }
  return j.get<std::string>();
}

std::optional<Vector2> JsonValue::AsPoint(float min, float max) const {
  const Json& j = Raw(value_);
  // The order matters: indexing is only valid on an array known to have two elements. A coordinate
  // beyond the double range is not a number to the library, so it ends here as well.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
    Fault(Describe() + " is not a point [x, y]");
    return std::nullopt;
  }
  const double x = j[0].get<double>();
  const double y = j[1].get<double>();
  if (!(x >= min && x <= max && y >= min && y <= max)) {
    Fault("x and y must be " + Range(Shortest(min), Shortest(max)) + ", not [" + j[0].dump() + ", " + j[1].dump() +
          "]");
    return std::nullopt;
  }
  return Vector2{static_cast<float>(x), static_cast<float>(y)};
}

std::optional<Color> JsonValue::AsColour() const {
  const Json& j = Raw(value_);
  Color colour;
  // `colour` is returned only when Parse has accepted the text, so a partly filled one cannot get
  // out.
  if (!j.is_string() || !Color::Parse(j.get_ref<const std::string&>(), colour)) {
    Fault(Describe() + " is not a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return std::nullopt;
  }
  return colour;
}

// Records one fault at most: on this value when it is no object, or on the missing field's path. A
// field holding null counts as present and is left for the conversion to refuse.
std::optional<JsonValue> JsonValue::Field(std::string_view key) const {
  if (!ExpectObject()) return std::nullopt;
  const Json& j = Raw(value_);
  const auto it = j.find(key);
  if (it == j.end()) {
    FaultAt(key, "missing");
    return std::nullopt;
  }
  return JsonValue(&*it, reader_, Join(path_, key));
}

// nullopt has two meanings: absent, which is silent, and not being in an object at all, which has
// been faulted.
std::optional<JsonValue> JsonValue::OptionalField(std::string_view key) const {
  if (!ExpectObject()) return std::nullopt;
  const Json& j = Raw(value_);
  const auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  return JsonValue(&*it, reader_, Join(path_, key));
}

std::optional<JsonValue> JsonValue::Object(std::string_view key) const {
  std::optional<JsonValue> value = Field(key);
  if (value && !value->ExpectObject()) return std::nullopt;
  return value;
}

std::optional<JsonValue> JsonValue::Array(std::string_view key) const {
  std::optional<JsonValue> value = Field(key);
  if (value && !value->ExpectArray()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> JsonValue::Int(std::string_view key, std::int32_t min, std::int32_t max) const {
  const std::optional<JsonValue> value = Field(key);
  return value ? value->AsInt(min, max) : std::nullopt;
}

std::optional<float> JsonValue::Float(std::string_view key, float min, float max) const {
  const std::optional<JsonValue> value = Field(key);
  return value ? value->AsFloat(min, max) : std::nullopt;
}

std::optional<bool> JsonValue::Bool(std::string_view key) const {
  const std::optional<JsonValue> value = Field(key);
  return value ? value->AsBool() : std::nullopt;
}

std::optional<std::string> JsonValue::Text(std::string_view key, bool allowEmpty) const {
  const std::optional<JsonValue> value = Field(key);
  return value ? value->AsText(allowEmpty) : std::nullopt;
}

std::optional<Vector2> JsonValue::Point(std::string_view key, float min, float max) const {
  const std::optional<JsonValue> value = Field(key);
  return value ? value->AsPoint(min, max) : std::nullopt;
}

std::optional<Color> JsonValue::Colour(std::string_view key) const {
  const std::optional<JsonValue> value = Field(key);
  return value ? value->AsColour() : std::nullopt;
}

// The fallback is not checked against min and max, so IntOr("count", 1, 9, 0) can return 0.
// Callers that must tell an absent field from a faulty one can compare faultCount().
std::int32_t JsonValue::IntOr(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t fallback) const {
  const std::optional<JsonValue> value = OptionalField(key);
  return value ? value->AsInt(min, max).value_or(fallback) : fallback;
}

float JsonValue::FloatOr(std::string_view key, float min, float max, float fallback) const {
  const std::optional<JsonValue> value = OptionalField(key);
  return value ? value->AsFloat(min, max).value_or(fallback) : fallback;
}

bool JsonValue::BoolOr(std::string_view key, bool fallback) const {
  const std::optional<JsonValue> value = OptionalField(key);
  return value ? value->AsBool().value_or(fallback) : fallback;
}

// `allowEmpty` governs only the text in the document; an empty fallback is returned as it is.
std::string JsonValue::TextOr(std::string_view key, std::string fallback, bool allowEmpty) const {
  const std::optional<JsonValue> value = OptionalField(key);
  if (!value) return fallback;
  std::optional<std::string> text = value->AsText(allowEmpty);
  return text ? std::move(*text) : fallback;
}

// The fallback replaces the point as a whole: [1, "a"] does not keep its x.
Vector2 JsonValue::PointOr(std::string_view key, float min, float max, Vector2 fallback) const {
  const std::optional<JsonValue> value = OptionalField(key);
  return value ? value->AsPoint(min, max).value_or(fallback) : fallback;
}

Color JsonValue::ColourOr(std::string_view key, Color fallback) const {
  const std::optional<JsonValue> value = OptionalField(key);
  return value ? value->AsColour().value_or(fallback) : fallback;
}

void JsonValue::OnlyKnown(std::initializer_list<std::string_view> known) const {
  // The span only borrows the list's array, which lives until the caller's full expression ends;
  // the other overload must therefore not store it.
  OnlyKnown(std::span<const std::string_view>(known.begin(), known.size()));
}

void JsonValue::OnlyKnown(std::span<const std::string_view> known) const {
  const Json& j = Raw(value_);
  // Silent on a value that is no object, as there are no members to check; reporting the wrong
  // kind is left to ExpectObject and the field reads.
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) FaultAt(it.key(), "unknown field");
}

}  // namespace engine
