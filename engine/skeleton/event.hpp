#pragma once

#include <string>

#include "engine/skeleton/event_data.hpp"

namespace engine {

// One key of an animation's event timeline, as listeners receive it when play crosses it.
struct Event {
  const EventData* data = nullptr;
  // Seconds from the start of the animation.
  float time = 0.0f;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;

  // The declared event's name ("one", "off", "bui").
  const std::string& name() const { return data->name; }
};

}  // namespace engine
