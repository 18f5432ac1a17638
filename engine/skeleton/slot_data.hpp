#pragma once

#include <string>

#include "engine/math/color.hpp"

namespace engine {

// A place on a bone where one attachment at a time is shown. Slots are listed in draw order
// (first drawn first, so later slots cover earlier ones).
struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  // Multiplies the colours of whatever the slot shows.
  Color color = Color::White();
  // The attachment shown in the setup pose; empty for none.
  std::string attachment;
};

}  // namespace engine
