#pragma once

namespace game {

// Something the aim line and the bullets' look-ahead rays talk to: told when a line starts
// crossing it, stops crossing it, or marks it as about to be hit.
class RaycastInterface {
 public:
  virtual ~RaycastInterface() = default;
  // The aim line started crossing this.
  virtual void OnRaycastIn() = 0;
  // The aim line stopped crossing this (or was hidden).
  virtual void OnRaycastOut() = 0;
  // A bullet's look-ahead ray found this on its path.
  virtual void OnRaycastLock() = 0;
};

}  // namespace game
