/*
 * Supplies an empty registration function, so calling it registers no scenes.
 */
#include "core/placeholder_scenes.hpp"

namespace game {

void RegisterPlaceholderScenes() {}

}  // namespace game
