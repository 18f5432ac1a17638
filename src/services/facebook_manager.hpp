#pragma once

#include <array>

#include "core/singleton.hpp"

namespace game {

// The social login the cloud save would need. No part of the game logs the player in, so the
// player is never logged in here and the profile keeps no social-login id of its own making.
class FacebookManager : public Singleton<FacebookManager> {
 public:
  // The read permissions a login would ask for.
  static constexpr std::array<const char*, 2> PERMISSIONS{"public_profile", "email"};

  // Whether a social account is logged in; false, and nothing in the game sets it.
  bool IsLoggedOnFacebook = false;

  // Logs out: there is no login to end, so only a debug line says so.
  void Logout();
};

}  // namespace game
