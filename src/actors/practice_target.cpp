/*
 * Builds a target on a post and switches it between standing and tipped over. Create adds the
 * component last, after the drawn mesh, the body and the collider, and Start registers it with the
 * level's GameManager for revives. An attack contact lays the target down once, and IReborn stands
 * it up again. The aimed state changes only through SetAimed, and a target that is down is not
 * aimed.
 */
#include "actors/practice_target.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "actors/str_layer.hpp"
#include "core/game_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

using engine::Color;
using engine::Shapes;
using engine::Vector2;

namespace {

constexpr float kFaceRadius = 0.42f;
// Tipped over backwards, away from the hero.
constexpr float kDownAngle = -82.0f;

}  // namespace

PracticeTarget* PracticeTarget::Create(engine::Transform& parent, Vector2 foot, float postHeight) {
  // The object's origin is the foot of the post, so tipping over turns about the foot.
  engine::GameObject* go = engine::GameObject::Create("Target", &parent);
  go->transform().SetLocalPosition({foot.x, foot.y, 0.0f});
  // A negative result from NameToLayer becomes layer 0.
  go->SetLayer(std::max(0, engine::PhysicsLayers::Current().NameToLayer(StrLayer::Enemy)));
  auto* shape = go->AddComponent<engine::ShapeRenderer>();
  shape->SetSortingLayer(1);
  auto& mesh = shape->mesh();
  const Vector2 face{0.0f, postHeight};
  Shapes::Capsule(mesh, {0.0f, 0.0f}, face, 0.06f, Color::FromHex(0x5A4330));
  Shapes::Circle(mesh, face, kFaceRadius + 0.05f, Color::FromHex(0x3B2A20));
  Shapes::Circle(mesh, face, kFaceRadius, Color::FromHex(0xE9D8A6));
  Shapes::Ring(mesh, face, 0.22f, 0.32f, Color::FromHex(0xD8433B));
  Shapes::Circle(mesh, face, 0.11f, Color::FromHex(0xD8433B));
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* hit = go->AddComponent<engine::CircleCollider2D>();
  hit->SetRadius(kFaceRadius);
  // The collider matches the face at the top of the post, so the post and the 0.05 wide rim take
  // no hits.
  hit->SetOffset(face);
  return go->AddComponent<PracticeTarget>();
}

void PracticeTarget::Start() {
  if (GameManager* level = GameManager::Existing()) level->AddRebornable(this);
}

void PracticeTarget::OnContact(ContactParams& contactParams) {
  // Contacts other than attacks are ignored, and so are further attacks on a fallen target, which
  // keeps hits_ at one per fall.
  if (isDown_ || dynamic_cast<AttackParams*>(&contactParams) == nullptr) return;
  isDown_ = true;
  ++hits_;
  SetAimed(false);
  spdlog::info("target hit at x {:.1f}", transform().position().x);
  engine::Tweens::Rotate(transform(), kDownAngle, 0.35f).SetEase(engine::Ease::OutBounce);
}

void PracticeTarget::OnRaycastIn() { SetAimed(!isDown_); }

void PracticeTarget::OnRaycastOut() { SetAimed(false); }

void PracticeTarget::SetAimed(bool aimed) {
  if (aimed == isAimed_) return;
  isAimed_ = aimed;
  // A crossed target swells a little so the player sees the line is on it.
  const float scale = aimed ? 1.12f : 1.0f;
  engine::Tweens::Scale(transform(), scale, 0.12f).SetUpdate(true);
}

void PracticeTarget::IReborn(engine::Vector3 rebornPos) {
  // A target at x 10 stays down for a revive at x 12 and stands up for one at x 10 or 8.
  if (rebornPos.x > transform().position().x || !isDown_) return;
  isDown_ = false;
  // Must come before the resets, or a fall or shrink still running would overwrite them.
  engine::Tweens::Kill(gameObject());
  transform().SetLocalRotation(0.0f);
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace game
