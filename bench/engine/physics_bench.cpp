// The cost of one physics step in a busy level: 100 dynamic bodies piling up in a pit,
// 30 kinematic bodies patrolling through it and 50 static trigger zones they all cross; and of
// the aim line's RaycastAll through that scene.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vector2;

// Counts trigger callbacks so that delivering them is part of the measured work.
class Counter : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D&) override { ++count; }
  void OnTriggerExit2D(engine::Collider2D&) override { ++count; }
  long count = 0;
};

struct Scene {
  std::vector<Rigidbody2D*> patrols;
  std::vector<Rigidbody2D*> dropped;
};

GameObject* Place(const char* name, Vector2 at) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(at);
  return go;
}

// A 24 x 30 pit: walls and floor as one edge line.
Scene Build(bool sleeping) {
  Scene scene;
  Place("pit", {0, 0})->AddComponent<engine::EdgeCollider2D>(
      std::vector<Vector2>{{-12, 30}, {-12, 0}, {12, 0}, {12, 30}});
  for (int i = 0; i < 100; ++i) {
    GameObject* go = Place("dropped", {-10.0f + static_cast<float>(i % 10) * 2.2f, 4.0f + static_cast<float>(i / 10) * 2.5f});
    if (i % 2 == 0) {
      go->AddComponent<engine::BoxCollider2D>(Vector2{0.8f, 0.8f});
    } else {
      go->AddComponent<engine::CircleCollider2D>(0.45f);
    }
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetSleepingAllowed(sleeping);
    scene.dropped.push_back(rb);
  }
  for (int i = 0; i < 30; ++i) {
    GameObject* go = Place("patrol", {-10.0f + static_cast<float>(i % 6) * 4.0f, 1.0f + static_cast<float>(i / 6) * 5.0f});
    go->AddComponent<engine::BoxCollider2D>(Vector2{1.0f, 0.5f});
    auto* rb = go->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    rb->SetVelocity({i % 2 == 0 ? 3.0f : -3.0f, 0.0f});
    go->AddComponent<Counter>();
    scene.patrols.push_back(rb);
  }
  for (int i = 0; i < 50; ++i) {
    GameObject* go = Place("zone", {engine::Random::Range(-11.0f, 11.0f), engine::Random::Range(0.5f, 28.0f)});
    go->AddComponent<engine::BoxCollider2D>(Vector2{1.5f, 1.5f})->SetIsTrigger(true);
    go->AddComponent<Counter>();
  }
  return scene;
}

engine::EngineSettings Headless() {
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  return settings;
}

void BM_PhysicsFixedStep(benchmark::State& state) {
  engine::Engine engine(Headless());
  engine::PhysicsLayers::SetCurrent({});
  const Scene scene = Build(state.range(0) != 0);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  const float dt = 0.02f;
  // Let the pile form first: the steady state of a level, not the first fall.
  for (int i = 0; i < 150; ++i) physics.Step(dt);
  long steps = 0;
  for (auto _ : state) {
    // Patrols turn round every two seconds, so they keep crossing the zones and the pile.
    if (++steps % 100 == 0)
      for (Rigidbody2D* rb : scene.patrols) rb->SetVelocity(-1.0f * rb->velocity());
    physics.Step(dt);
  }
  long awake = 0;
  for (const Rigidbody2D* rb : scene.dropped) awake += rb->IsAwake() ? 1 : 0;
  state.counters["awake_dynamic"] = static_cast<double>(awake);
  state.counters["trigger_pairs"] = static_cast<double>(physics.triggerPairCount());
  state.counters["contacts"] = static_cast<double>(physics.contactPairCount());
  state.SetLabel(state.range(0) != 0 ? "bodies may sleep" : "bodies never sleep");
}
BENCHMARK(BM_PhysicsFixedStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RaycastAllAcrossThePit(benchmark::State& state) {
  engine::Engine engine(Headless());
  engine::PhysicsLayers::SetCurrent({});
  Build(true);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Current();
  for (int i = 0; i < 150; ++i) physics.Step(0.02f);
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = engine::Physics2D::RaycastAll({-11.5f, 2.0f}, {1.0f, 0.4f}, 40.0f).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastAllAcrossThePit)->Unit(benchmark::kMicrosecond);

}  // namespace
