/*
 * Tests a list of floats for NaN or infinity, and joins such a list into text.
 */
#include "engine/math/finite_values.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool FiniteValues::All(std::initializer_list<float> values) {
  // An empty list passes, as all_of finds nothing to reject.
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

std::string FiniteValues::Listed(std::initializer_list<float> values) {
  std::string shown;
  for (const float v : values) {
    if (!shown.empty()) shown += ", ";
    shown += std::to_string(v);
  }
  return shown;
}

}  // namespace engine
