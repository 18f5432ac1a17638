#include "engine/core/time.hpp"

namespace engine {

Time::State& Time::state() {
  static State s;
  return s;
}

}  // namespace engine
