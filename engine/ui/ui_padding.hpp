#pragma once

namespace engine {

// Insets from the four edges of a rect, in canvas units (layouts and lists keep their children
// this far inside their own rect).
struct UiPadding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  // The same inset on every edge.
  static constexpr UiPadding All(float inset) { return {inset, inset, inset, inset}; }
  bool operator==(const UiPadding&) const = default;
};

}  // namespace engine
