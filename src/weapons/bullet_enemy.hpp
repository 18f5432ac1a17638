#pragma once

#include "weapons/base_bullet.hpp"

namespace game {

// The shot of an enemy or a boss: a plain bullet that kills the hero it flies into.
class BulletEnemy : public BaseBullet {};

}  // namespace game
