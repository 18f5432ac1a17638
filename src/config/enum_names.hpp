#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace game {

// The written names of an enumeration's members, for content files and logs.
template <class Enum, std::size_t N>
class EnumNames {
 public:
  using Entry = std::pair<Enum, std::string_view>;

  constexpr explicit EnumNames(std::array<Entry, N> entries) : entries_(entries) {}

  // The member's name; empty for a value without one.
  constexpr std::string_view Name(Enum value) const {
    for (const Entry& e : entries_)
      if (e.first == value) return e.second;
    return {};
  }
  // The member named exactly `name`.
  constexpr std::optional<Enum> FromName(std::string_view name) const {
    for (const Entry& e : entries_)
      if (e.second == name) return e.first;
    return std::nullopt;
  }
  // Every named member, in table order.
  constexpr const std::array<Entry, N>& entries() const { return entries_; }

 private:
  std::array<Entry, N> entries_;
};

}  // namespace game
