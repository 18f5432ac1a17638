#pragma once

#include <string>

namespace engine {

// An event a skeleton file declares, with the values its keys carry unless a key overrides them.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

}  // namespace engine
