#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/shape_renderer.hpp"

namespace game {

// A checkpoint's flag. It plays the flag's animations by name ("check1" lowered, "check2"
// rising, "check3" flying); until the flag has a skeleton it shows each as a drawn pose.
class FlagAnimation : public engine::Component {
 public:
  // Plays `name` on `track` at once.
  void SetAnimation(int track, const std::string& name, bool loop);
  // Plays `name` on `track` after what plays there now.
  void AddAnimation(int track, const std::string& name, bool loop, float delay);
  // Every animation asked for, in order (for the developer panel and tests).
  const std::vector<std::string>& played() const { return played_; }

  void Awake() override;

 private:
  void Draw(const std::string& name);
  std::vector<std::string> played_;
  engine::Ref<engine::ShapeRenderer> shape_;
};

}  // namespace game
