#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of physics layers, one bit per layer index, as ray casts take it. Plain value type.
class LayerMask {
 public:
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t bits) : bits_(bits) {}

  // Every layer.
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  // The named layers of the current table; an unknown name adds nothing (and logs a warning).
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  // The layer index of a name in the current table, or -1.
  static int NameToLayer(std::string_view name);
  // The name of a layer in the current table, or "" when it has none.
  static std::string LayerToName(int layer);

  // True when the mask holds `layer` (false for indices outside 0..31).
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits_ >> layer & 1u) != 0; }
  constexpr std::uint32_t value() const { return bits_; }
  constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits_ | other.bits_); }
  constexpr bool operator==(const LayerMask&) const = default;

 private:
  std::uint32_t bits_ = 0;
};

}  // namespace engine
