#include "profile/decimal_text.hpp"

#include <charconv>
#include <system_error>

namespace game {

namespace {

template <class T>
std::optional<T> Parse(std::string_view text) {
  // from_chars takes neither '+' nor spaces, which is the strictness wanted: we wrote the text.
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> DecimalText::ParseInt32(std::string_view text) { return Parse<std::int32_t>(text); }
std::optional<std::int64_t> DecimalText::ParseInt64(std::string_view text) { return Parse<std::int64_t>(text); }

}  // namespace game
