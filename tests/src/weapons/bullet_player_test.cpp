/*
 * Flies the hero's arrow into one target at a time and checks how the target turns or stops it,
 * which effects are asked for and what is left behind. Shoot sends the arrow through a real gun,
 * the steps carry it to the target, and the outcome is read from the target's hit count, the
 * effect requests and the objects in the world. Requests and stuck arrows can outlast a case, so
 * they are compared with counts taken before the shot, and each case hides its arrow and destroys
 * its target before the next.
 */
#include "weapons/bullet_player.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/character.hpp"
#include "actors/character_trigger.hpp"
#include "fx/fx_manager.hpp"
#include "tests/src/weapons/weapons_fixture.hpp"
#include "weapons/single_gun.hpp"

namespace weapons_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// Arrows point up at angle 0, so a turn of -90 degrees about z gives the heading (1, 0).
constexpr Vector3 kRight{0, 0, -90};

// A body that counts the hits its shapes pass on.
class Body : public game::Character {
 public:
  int contacts = 0;
  // The base Contact is not called, so a hit is counted and has no other effect on the body.
  void Contact(game::ContactParams&) override { ++contacts; }
};

class WeaponsBulletPlayer : public WeaponsFixture {
 protected:
  game::BulletPlayer* Shoot(Vector3 from, Vector3 euler, float speed = 30.0f) {
    return dynamic_cast<game::BulletPlayer*>(Gun<game::SingleGun>("arrow", 1, speed)->CreateBullet(from, euler));
  }
  static int Requests(const std::string& name) {
    int n = 0;
    for (const auto& r : game::FxManager::Instance()->requests()) n += r.name == name ? 1 : 0;
    return n;
  }
  static std::vector<engine::GameObject*> StuckArrows() {
    std::vector<engine::GameObject*> found;
    // The scan meets every component, so an object with several would turn up several times;
    // keeping only the component that is its object's Graphic lists each arrow once.
    for (engine::Component* c : engine::World::Current().components())
      if (c->gameObject().name() == "arrow stuck" && c->GetComponent<engine::Graphic>() == c)
        found.push_back(&c->gameObject());
    return found;
  }
};

// A glass turns the arrow (from its surface) and takes no hit; a glass the bounce ray cannot
// see still takes no hit, and the arrow flies on as it was.
TEST_F(WeaponsBulletPlayer, AMirrorTurnsTheArrowAndTakesNoHit) {
  struct Case {
    const char* name;
    const char* layer;
    Vector2 heading;
  };
  const Case cases[] = {{"seen by the bounce ray", "Iris", {0, 1}}, {"bounce ray misses", "Default", {1, 0}}};
  for (const Case& c : cases) {
    // Turned by -45 degrees, the glass has the normal (0.707, -0.707), and (1, 0) mirrored on it
    // becomes (0, 1), the heading expected in the first case.
    Probe* glass = Target("glass", {4, 0}, {0.2f, 2.0f}, c.layer, "iris", -45.0f);
    game::BulletPlayer* arrow = Shoot({0, 0, 0}, kRight);
    ASSERT_NE(arrow, nullptr) << c.name;
    Steps(25);
    ASSERT_TRUE(arrow->isInit()) << c.name;
    EXPECT_NEAR(arrow->Heading().x, c.heading.x, 1e-4f) << c.name;
    EXPECT_NEAR(arrow->Heading().y, c.heading.y, 1e-4f) << c.name;
    EXPECT_TRUE(glass->hits.empty()) << c.name;
    if (c.heading.y > 0.5f) {
      // Half the glass's thickness is 0.1; measured along x through a face at 45 degrees that is
      // 0.1 * 1.414 = 0.141, so the turn is at x 3.859. The arrow then flies straight up and keeps
      // that x.
      EXPECT_NEAR(arrow->transform().position().x, 4.0f - 0.1f * 1.41421356f, 1e-3f)
          << c.name << ": it left from the glass's face";
    }
    arrow->OnHide();
    engine::GameObject::Destroy(&glass->gameObject());
    Step();
  }
}

// Ground and traps get their effect and still take the hit; a mirror is the only exception.
TEST_F(WeaponsBulletPlayer, GroundAndTrapsPlayTheirEffectAndTakeTheHit) {
  struct Case {
    const char* tag;
    const char* effect;
  };
  const Case cases[] = {{"Ground", "ground"}, {"Trap", "explosion"}, {"Untagged", nullptr}};
  for (const Case& c : cases) {
    const int ground = Requests("ground");
    const int explosion = Requests("explosion");
    Probe* hit = Target("prop", {3, 0}, {0.4f, 1.0f}, "Default", c.tag);
    game::BulletPlayer* arrow = Shoot({0, 0, 0}, kRight);
    ASSERT_NE(arrow, nullptr) << c.tag;
    Steps(10);
    EXPECT_EQ(hit->hits.size(), 1u) << c.tag;
    EXPECT_EQ(Requests("ground") - ground, c.effect != nullptr && std::string(c.effect) == "ground" ? 1 : 0) << c.tag;
    EXPECT_EQ(Requests("explosion") - explosion, c.effect != nullptr && std::string(c.effect) == "explosion" ? 1 : 0)
        << c.tag;
    EXPECT_EQ(Requests("blood"), 0) << c.tag;
    arrow->OnHide();
    engine::GameObject::Destroy(&hit->gameObject());
    Step();
  }
}

// Blood and the stuck arrow only on a locked, live enemy; every enemy takes the hit.
TEST_F(WeaponsBulletPlayer, BloodAndAStuckArrowOnlyOnALockedLiveEnemy) {
  struct Case {
    const char* name;
    bool locked;
    bool dead;
    bool holder;
    bool marked;
  };
  const Case cases[] = {
      {"locked, with a holder", true, false, true, true},
      {"locked, no holder", true, false, false, true},
      {"not locked", false, false, true, false},
      {"locked but dead", true, true, true, false},
  };
  for (const Case& c : cases) {
    const int blood = Requests("blood");
    const std::size_t stuck = StuckArrows().size();
    engine::GameObject* root = engine::GameObject::Create("enemy");
    root->transform().SetPosition({3, 0, 0});
    Body* body = root->AddComponent<Body>();
    engine::GameObject* holder = engine::GameObject::Create("arrows", &root->transform());
    // The holder object exists in each case, but the body learns of it only here; without this the
    // copy is expected to have no parent.
    if (c.holder) body->tfParentBulletClone = holder;
    body->isLocked = c.locked;
    if (c.dead) body->SetDie();
    engine::GameObject* part = engine::GameObject::Create("chest", &root->transform());
    part->transform().SetLocalPosition({0, 0, 0});
    part->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
    part->SetTag(game::StrTag::Enemy);
    part->AddComponent<engine::BoxCollider2D>(Vector2{0.4f, 1.0f});
    part->AddComponent<game::CharacterTrigger>()->character = body;

    // Fired 0.2 above the enemy's centre, so the copy's height shows that it follows the arrow and
    // not the body.
    game::BulletPlayer* arrow = Shoot({0, 0.2f, 0}, kRight);
    ASSERT_NE(arrow, nullptr) << c.name;
    Steps(10);
    EXPECT_EQ(body->contacts, 1) << c.name;
    EXPECT_EQ(Requests("blood") - blood, c.marked ? 1 : 0) << c.name;
    const std::vector<engine::GameObject*> arrows = StuckArrows();
    ASSERT_EQ(arrows.size() - stuck, c.marked ? 1u : 0u) << c.name;
    if (c.marked) {
      // Components are listed in creation order, so the last arrow found is the one this shot
      // left.
      const engine::GameObject* copy = arrows.back();
      EXPECT_EQ(copy->transform().parent(), c.holder ? &holder->transform() : nullptr) << c.name;
      EXPECT_NEAR(copy->transform().rotation(), -90.0f, 1e-3f) << c.name;
      EXPECT_NEAR(copy->transform().position().y, 0.2f, 1e-4f) << c.name;
      EXPECT_GT(copy->transform().position().x, 2.8f) << c.name << ": where the tip was";
      const auto& last = game::FxManager::Instance()->requests().back();
      // The box is 0.4 wide around x 3, so its near face is at 3 - 0.2 = 2.8; the stuck copy has
      // to sit deeper than that.
      EXPECT_NEAR(last.pos.x, 2.8f, 1e-3f) << c.name << ": blood where the arrow went in";
    }
    arrow->OnHide();
    engine::GameObject::Destroy(root);
    Step();
  }
}

// A pooled arrow sent again starts a new trail.
TEST_F(WeaponsBulletPlayer, ANewFlightStartsANewTrail) {
  game::BulletPlayer* arrow = Shoot({0, 0, 0}, kRight);
  ASSERT_NE(arrow, nullptr);
  ASSERT_TRUE(arrow->trail);
  Steps(10);
  // The trail must have points first, or the count of 0 after the second Init would prove nothing.
  EXPECT_GT(arrow->trail->positionCount(), 2);
  arrow->Init({0, 5, 0}, kRight, 1, 30.0f, {});
  EXPECT_EQ(arrow->trail->positionCount(), 0);
}

}  // namespace
}  // namespace weapons_test
