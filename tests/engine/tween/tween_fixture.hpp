#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/math/vector3.hpp"
#include "support/engine_fixture.hpp"

namespace testing_support {

// The headless engine (60 frames per second) with helpers for objects to tween.
class TweenFixture : public EngineFixture {
 protected:
  // A root object at `position`.
  static engine::GameObject* MakeObject(const std::string& name, engine::Vector3 position = {}) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(position);
    return object;
  }
  // Steps frames until `done` holds (checked after each frame); returns the frames run, or -1
  // when `limit` frames pass first.
  int StepUntil(const std::function<bool()>& done, int limit = 600) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (done()) return frame;
    }
    return -1;
  }
};

}  // namespace testing_support
