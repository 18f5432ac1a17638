#pragma once

#include <initializer_list>
#include <string>

namespace engine {

// Checks on numbers handed to the engine from outside, where a NaN or an infinity would spread
// through every later computation.
class FiniteValues {
 public:
  // True when every one of `values` is a finite number.
  static bool All(std::initializer_list<float> values);
  // The values written out, comma-separated, for the line that refuses them.
  static std::string Listed(std::initializer_list<float> values);
};

}  // namespace engine
