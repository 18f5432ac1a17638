#pragma once

namespace engine {

// What a path query beyond either end of an open path does. The values are stored in level files.
enum class EndOfPathInstruction {
  Loop = 0,     // starts again from the other end
  Reverse = 1,  // runs back and forth
  Stop = 2,     // stays at the end
};

}  // namespace engine
