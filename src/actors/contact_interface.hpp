#pragma once

#include "actors/contact_params.hpp"

namespace game {

// Something that takes contact messages (the hero from path nodes, bodies from bullets).
class ContactInterface {
 public:
  virtual ~ContactInterface() = default;
  // Receives `contactParams`; the receiver tells the kind by its type.
  virtual void OnContact(ContactParams& contactParams) = 0;
};

}  // namespace game
