/*
 * Hands its object to the engine's keep-alive call at Start.
 */
#include "core/dont_destroy.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void DontDestroy::Start() { engine::GameObject::DontDestroyOnLoad(&gameObject()); }

}  // namespace game
