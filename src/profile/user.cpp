#include "profile/user.hpp"

#include <cstdint>

namespace game {

std::int32_t User::level() const {
  // Walk from the highest level down: the first complete record decides.
  for (auto it = sessions.rbegin(); it != sessions.rend(); ++it)
    if (it->second.complete()) return it->first == INT32_MAX ? it->first : it->first + 1;
  return 1;
}

std::int32_t User::GetCheckPoint() const {
  const auto it = sessions.find(level());
  return it == sessions.end() ? 0 : it->second.current_checkpoint;
}

void User::SetCheckPoint(std::int32_t checkpoint) {
  const auto it = sessions.find(level());
  if (it != sessions.end()) it->second.current_checkpoint = checkpoint;
}

}  // namespace game
