/*
 * Answers a logout request with a debug line, changing no state.
 */
#include "services/facebook_manager.hpp"

#include <spdlog/spdlog.h>

namespace game {

void FacebookManager::Logout() { spdlog::debug("social login: nobody is logged in, so there is nothing to log out"); }

}  // namespace game
