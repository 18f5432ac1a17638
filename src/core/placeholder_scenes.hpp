#pragma once

namespace game {

// Registers the builders of the start-up scene and the main scene with the engine.
void RegisterPlaceholderScenes();

}  // namespace game
