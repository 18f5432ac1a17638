#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/collision_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/json_reader.hpp"
#include "support/engine_fixture.hpp"

namespace physics_test {

using Strings = std::vector<std::string>;

// Writes what its object hears: "enter <other object>", "exit <other>" for triggers and
// "touch <other>", "part <other>" for solid contacts.
class ContactLog : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override { lines.push_back("enter " + other.gameObject().name()); }
  void OnTriggerExit2D(engine::Collider2D& other) override { lines.push_back("exit " + other.gameObject().name()); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    lines.push_back("touch " + c.collider->gameObject().name());
    lastNormal = c.normal;
    lastPoint = c.point;
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    lines.push_back("part " + c.collider->gameObject().name());
  }

  Strings lines;
  engine::Vector2 lastNormal;
  engine::Vector2 lastPoint;
};

// Names a parameterised case after its `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& c) const {
    return c.param.name;
  }
};

// A headless engine (1/60 s frames, 0.02 s physics steps) with the default layer table, which
// lets every layer collide; tests that need a matrix set one.
class PhysicsFixture : public testing_support::EngineFixture {
 protected:
  PhysicsFixture() { engine::PhysicsLayers::SetCurrent({}); }
  ~PhysicsFixture() override { engine::PhysicsLayers::SetCurrent({}); }

  // An object at `position` with a collider C built from `args`, a Rigidbody2D of `body` when
  // given (none: a static collider) and a ContactLog.
  template <class C, class... Args>
  C* Make(std::string name, engine::Vector2 position, std::optional<engine::RigidbodyType2D> body, Args&&... args) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name));
    go->transform().SetPosition(position);
    C* collider = go->AddComponent<C>(std::forward<Args>(args)...);
    if (body) go->AddComponent<engine::Rigidbody2D>(*body);
    go->AddComponent<ContactLog>();
    return collider;
  }

  static const Strings& LogOf(const engine::Collider2D* c) { return c->GetComponent<ContactLog>()->lines; }
  static engine::Rigidbody2D* BodyOf(const engine::Collider2D* c) { return c->GetComponent<engine::Rigidbody2D>(); }

  // Installs a layer table given as JSON text; fails the test when it does not parse.
  static void UseLayers(const std::string& json) {
    std::vector<std::string> faults;
    engine::JsonReader reader(faults);
    const std::optional<engine::JsonValue> doc = reader.Parse(json, "test");
    auto table = doc ? engine::PhysicsLayers::FromJson(*doc) : std::nullopt;
    ASSERT_TRUE(table) << faults.front();
    engine::PhysicsLayers::SetCurrent(std::move(*table));
  }

  // Runs whole frames for about `seconds` of game time.
  void Run(float seconds) { Steps(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace physics_test
