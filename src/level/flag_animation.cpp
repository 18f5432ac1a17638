/*
 * Draws the flag's pose into the mesh of a renderer that Awake adds. Both animation calls note the
 * name and draw at once, so track, loop and delay have no effect, and an added animation replaces
 * the pose before it.
 */
#include "level/flag_animation.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/shapes.hpp"

namespace game {

void FlagAnimation::Awake() {
  shape_ = gameObject().AddComponent<engine::ShapeRenderer>();
  shape_->SetSortingLayer(1);
}

void FlagAnimation::SetAnimation(int, const std::string& name, bool) {
  played_.push_back(name);
  Draw(name);
}

void FlagAnimation::AddAnimation(int, const std::string& name, bool, float) {
  played_.push_back(name);
  Draw(name);
}

void FlagAnimation::Draw(const std::string& name) {
  engine::ShapeRenderer* shape = shape_.Get();
  // Before Awake there is no renderer: the name is noted but nothing is drawn.
  if (shape == nullptr) return;
  auto& mesh = shape->mesh();
  mesh.clear();
  // Any name other than "check1" draws the raised flag.
  const bool raised = name != "check1";
  const engine::Color pole = engine::Color::FromHex(0x3B3447);
  const engine::Color cloth = raised ? engine::Color::FromHex(0xF5C542) : engine::Color::FromHex(0x8C8597);
  engine::Shapes::Capsule(mesh, {0.0f, 0.0f}, {0.0f, 1.6f}, 0.04f, pole);
  const float top = raised ? 1.6f : 0.7f;
  engine::Shapes::Polygon(mesh, std::vector<engine::Vector2>{{0.04f, top}, {0.75f, top - 0.22f}, {0.04f, top - 0.44f}}, cloth);
}

}  // namespace game
