#include "weapons/base_bullet.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "actors/character_trigger.hpp"
#include "actors/contact_interface.hpp"
#include "actors/interface_lookup.hpp"
#include "actors/raycast_interface.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"

namespace game {

namespace {

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

// The body a hit shape passes ray notices to, or null for anything else (a trap, a barrel).
Character* LockedBody(const engine::GameObject& shape) {
  const auto* trigger = shape.GetComponent<CharacterTrigger>();
  return trigger != nullptr && trigger->raycastTrigger ? trigger->character.Get() : nullptr;
}

// Numbers the flights of every bullet, so a body can tell two contacts of one flight apart
// from two bullets.
std::uint32_t nextShot = 0;

}  // namespace

engine::Vector2 BaseBullet::Heading() const { return transform().up(); }

void BaseBullet::SetHeading(engine::Vector2 heading) {
  // Up is (-sin, cos) of the rotation.
  constexpr float kDegrees = 57.29577951308232f;
  transform().SetRotation(std::atan2(-heading.x, heading.y) * kDegrees);
}

engine::Vector2 BaseBullet::Reflect(engine::Vector2 direction, engine::Vector2 normal) {
  return direction - normal * (2.0f * engine::Vector2::Dot(direction, normal));
}

bool BaseBullet::Equals(const BaseBullet& other) const { return typeid(*this) == typeid(other) && id == other.id; }

void BaseBullet::OnUpdate() {
  if (!isInit_) return;
  const float dt = engine::Time::deltaTime();
  const engine::Vector2 step = Heading() * (dt * _speed);
  transform().Translate({step.x, step.y, 0.0f});
  _coolDown -= dt;
  if (_coolDown <= 0.0f) OnHide();
}

void BaseBullet::Init(engine::Vector3 pos, engine::Vector3 euler, std::int32_t damage, float speed,
                      OnHideCallback onHide) {
  _onHide = std::move(onHide);
  _speed = speed;
  attackParams.damge = damage;
  transform().SetPosition(pos);
  transform().SetEulerAngles(euler);
  _coolDown = coolDown;
  if (++nextShot == 0) ++nextShot;  // 0 is left for records no bullet sent
  attackParams.shot = nextShot;
  locked_.clear();
  CheckTarget();
  gameObject().SetActive(true);
  isInit_ = true;
}

void BaseBullet::OnHide() {
  isInit_ = false;
  gameObject().SetActive(false);
  if (_onHide) _onHide(this);
}

bool BaseBullet::OnContactCollider(engine::Collider2D& /*collision*/) { return false; }

void BaseBullet::CheckTarget() {
  if (!checkTarget) return;
  const engine::Vector2 h = Heading();
  for (const engine::Ref<engine::GameObject>& ray : tfLocalRays) {
    const engine::GameObject* from = ray.Get();
    if (from == nullptr) continue;
    const engine::Vector2 o = Flat(from->transform().position());
    if (const auto mirror = engine::Physics2D::Raycast(o, h, rayDistance, maskIris)) {
      RayCheck(o, h, mirror->distance);
      // The leg after the bounce gets the whole length again.
      RayCheck(mirror->point, Reflect(h, mirror->normal), rayDistance);
    } else {
      RayCheck(o, h, rayDistance);
    }
  }
}

bool BaseBullet::FirstLock(Character* body) {
  if (body == nullptr) return true;
  if (std::any_of(locked_.begin(), locked_.end(), [body](const engine::Ref<Character>& r) { return r.Get() == body; }))
    return false;
  locked_.emplace_back(body);
  return true;
}

void BaseBullet::RayCheck(engine::Vector2 origin, engine::Vector2 direct, float lenght) {
  // Each ray of the arrow's width, and each shape of a body on it, would otherwise count as one
  // more bullet on its way; a boss waits for as many hits as it was told of locks.
  for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(origin, direct, lenght, maskTarget)) {
    const engine::GameObject& shape = hit.collider->gameObject();
    auto* target = FindInterface<RaycastInterface>(shape);
    if (target != nullptr && FirstLock(LockedBody(shape))) target->OnRaycastLock();
  }
}

void BaseBullet::OnTriggerEnter2D(engine::Collider2D& other) {
  attackParams.direct = Heading();
  attackParams.local = Flat(transform().position());
  // The trigger reaches back from the tip and overlaps are tested in steps, so the tip may be
  // well inside the shape by now: the point where the path entered it is the one that counts
  // (head shots are told by it).
  constexpr float kBack = 2.0f;
  if (const auto entry = engine::Physics2D::Raycast(attackParams.local - attackParams.direct * kBack,
                                                    attackParams.direct, kBack, maskTarget))
    attackParams.local = entry->point;
  if (OnContactCollider(other)) return;
  if (auto* target = FindInterface<ContactInterface>(other.gameObject())) target->OnContact(attackParams);
}

}  // namespace game
