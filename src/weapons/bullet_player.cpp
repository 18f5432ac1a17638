#include "weapons/bullet_player.hpp"

#include <string>
#include <utility>

#include "actors/character.hpp"
#include "actors/character_trigger.hpp"
#include "actors/str_tag.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "fx/fx_manager.hpp"
#include "fx/fx_particle.hpp"

namespace game {

namespace {

// The spark of an arrow striking the ground.
constexpr engine::Color kGroundSpark = engine::Color::FromHex(0xFFE14D);

engine::Vector3 Deep(engine::Vector2 v) { return {v.x, v.y, 0.0f}; }

// The body a hit shape belongs to: above the shape, or the one its trigger names.
Character* BodyOf(const engine::Collider2D& shape) {
  if (Character* body = shape.gameObject().GetComponentInParent<Character>()) return body;
  if (const auto* trigger = shape.GetComponent<CharacterTrigger>()) return trigger->character.Get();
  return nullptr;
}

// The bone a hit shape sits on, or empty when it names none.
std::string BoneOf(const engine::Collider2D& shape) {
  const auto* trigger = shape.GetComponent<CharacterTrigger>();
  return trigger != nullptr ? trigger->bone : std::string();
}

}  // namespace

void BulletPlayer::Init(engine::Vector3 pos, engine::Vector3 euler, std::int32_t damage, float speed,
                        OnHideCallback onHide) {
  BaseBullet::Init(pos, euler, damage, speed, std::move(onHide));
  if (engine::TrailRenderer* band = trail.Get()) band->Clear();
}

bool BulletPlayer::OnContactCollider(engine::Collider2D& collision) {
  const engine::GameObject& hit = collision.gameObject();
  const engine::Vector3 position = transform().position();
  const engine::Vector2 heading = Heading();
  if (hit.CompareTag(StrTag::Iris)) {
    // Cast from behind the tip: by the time the overlap is seen the tip may be past the glass.
    constexpr float kBack = 3.0f;
    constexpr float kLength = 10.0f;
    const engine::Vector2 from = engine::Vector2{position.x, position.y} - heading * kBack;
    if (const auto glass = engine::Physics2D::Raycast(from, heading, kLength, maskIris)) {
      SetHeading(Reflect(heading, glass->normal));
      // Back to the glass: from where the tip had got to, behind the surface, the turned arrow
      // would cross the glass again and bounce a second time, and it would leave the path the
      // look-ahead locked.
      transform().SetPosition({glass->point.x, glass->point.y, position.z});
    }
    return true;
  }
  if (hit.CompareTag(StrTag::Ground)) {
    if (FxParticle* spark = FxManager::Instance()->CreateFxGround(position, heading, false))
      spark->SetColor(kGroundSpark);
  } else if (hit.CompareTag(StrTag::Trap)) {
    FxManager::Instance()->CreateFxNo(position, false);
  } else if (hit.CompareTag(StrTag::Enemy)) {
    Character* body = BodyOf(collision);
    if (body != nullptr && body->isLocked && !body->isDie()) {
      FxManager::Instance()->CreateBlood(Deep(attackParams.local), attackParams.direct, false);
      if (objClone) {
        engine::GameObject* stuck = objClone(body->StuckArrowParent(BoneOf(collision)));
        if (stuck != nullptr) {
          stuck->transform().SetPosition(position);
          stuck->transform().SetRotation(transform().rotation());
        }
      }
    }
  }
  return false;
}

}  // namespace game
