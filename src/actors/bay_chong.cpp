/*
 * Builds a hanging spike trap and runs its cycle of waiting, dropping and being hung up again.
 * Create makes three nested objects: the trap with its chain and hit box, the block with a physics
 * body, and the teeth with the damage trigger. isDone is the state that contact, aim and revive
 * handling share: OnContact sets it and makes the block dynamic, IReborn clears it and makes the
 * block kinematic. Start has to record the hanging position before IReborn can restore it.
 */
#include "actors/bay_chong.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "actors/ta_bay_chong.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "engine/tween/tweens.hpp"
#include "level/camera_manager.hpp"
#include "profile/current_user.hpp"

namespace game {

namespace {

using engine::Color;
using engine::Shapes;
using engine::Vector2;

constexpr Color kChainColor = Color::FromHex(0x2A2A2E);
constexpr Color kSteel = Color::FromHex(0x8A9099);
constexpr Color kSteelDark = Color::FromHex(0x5C6168);
constexpr Color kTeeth = Color::FromHex(0xC9CED6);
constexpr float kToothHeight = 0.22f;
constexpr int kTeethCount = 5;
// A dropped block falls faster than the world's gravity alone: it has to land before the hero
// runs past.
constexpr float kFallGravity = 2.5f;
// Drawn with the level's bodies.
constexpr int kPropLayer = 1;

// A negative lookup result becomes layer 0.
int Layer(const char* name) { return std::max(0, engine::LayerMask::NameToLayer(name)); }

// The chain from the hanging point down to the block's top, as oval links.
void DrawChain(std::vector<engine::Vertex>& mesh, float chain) {
  Shapes::RoundedRect(mesh, {-0.16f, -0.06f}, {0.16f, 0.04f}, 0.03f, kChainColor);
  constexpr float kLink = 0.16f;
  // Links start at -0.04 and step by 0.16, and the last is cut at the chain's end: a chain of 1.5
  // gets ten links, the tenth running from -1.48 to -1.5.
  for (float y = -0.04f; y > -chain; y -= kLink) {
    const float bottom = std::max(y - kLink, -chain);
    Shapes::Ring(mesh, {0.0f, (y + bottom) * 0.5f}, 0.025f, 0.05f, kChainColor);
    Shapes::Capsule(mesh, {0.0f, y}, {0.0f, bottom}, 0.018f, kChainColor);
  }
}

// The block centred on its origin, teeth pointing down.
void DrawBlock(std::vector<engine::Vertex>& mesh) {
  const float w = BayChong::kBlockWidth * 0.5f;
  const float h = BayChong::kBlockHeight * 0.5f;
  Shapes::RoundedRect(mesh, {-w, -h}, {w, h}, 0.06f, kSteelDark);
  Shapes::RoundedRect(mesh, {-w + 0.04f, -h + 0.04f}, {w - 0.04f, h - 0.04f}, 0.04f, kSteel);
  Shapes::RoundedRect(mesh, {-w + 0.04f, 0.02f}, {w - 0.04f, 0.07f}, 0.02f, kSteelDark);
  const float step = BayChong::kBlockWidth / static_cast<float>(kTeethCount);
  for (int i = 0; i < kTeethCount; ++i) {
    // Teeth sit side by side across the block: 0.9 wide over 5 teeth is 0.18 each, so the first
    // spans -0.45 to -0.27 with its tip at -0.36.
    const float left = -w + step * static_cast<float>(i);
    const Vector2 tooth[] = {{left, -h}, {left + step * 0.5f, -h - kToothHeight}, {left + step, -h}};
    Shapes::Polygon(mesh, tooth, kTeeth);
  }
}


void SetBlockBody(engine::GameObject* block, engine::RigidbodyType2D type) {
  engine::Rigidbody2D* body = block != nullptr ? block->GetComponent<engine::Rigidbody2D>() : nullptr;
  if (body == nullptr) {
    spdlog::debug("BayChong: the spike block has no body");
    return;
  }
  // Velocity is cleared in both directions of the switch, so a release starts from rest and a
  // raised block keeps none of its fall.
  body->SetBodyType(type);
  body->SetVelocity({0.0f, 0.0f});
  body->SetAngularVelocity(0.0f);
}

}  // namespace

BayChong* BayChong::Create(engine::Transform& parent, Vector2 at, float chain) {
  engine::GameObject* go = engine::GameObject::Create("BayChong", &parent);
  go->transform().SetLocalPosition({at.x, at.y, 0.0f});
  go->SetTag(StrTag::Trap);
  go->SetLayer(Layer(StrLayer::Enemy));
  auto* links = go->AddComponent<engine::ShapeRenderer>();
  links->SetSortingLayer(kPropLayer);
  DrawChain(links->mesh(), chain);
  const Vector2 blockCentre{0.0f, -chain - kBlockHeight * 0.5f};
  // The hit box stays where the block hangs: once the block has dropped the trap ignores hits.
  auto* hit = go->AddComponent<engine::BoxCollider2D>();
  // Covers block and teeth together. With a chain of 1.5 the block's centre is at -1.725, and the
  // box runs from -1.5 down to the tooth tips at -2.17.
  hit->SetSize({kBlockWidth, kBlockHeight + kToothHeight});
  hit->SetOffset({blockCentre.x, blockCentre.y - kToothHeight * 0.5f});
  hit->SetIsTrigger(true);

  engine::GameObject* block = engine::GameObject::Create("Spike", &go->transform());
  block->transform().SetLocalPosition({blockCentre.x, blockCentre.y, 0.0f});
  auto* shape = block->AddComponent<engine::ShapeRenderer>();
  shape->SetSortingLayer(kPropLayer);
  DrawBlock(shape->mesh());
  auto* body = block->AddComponent<engine::Rigidbody2D>();
  // Kinematic keeps gravity from pulling the block down until OnContact switches it to dynamic.
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  body->SetFixedRotation(true);
  body->SetGravityScale(kFallGravity);
  // Solid on the ragdoll layer, as the dead bodies are: the block comes to rest on the ground it
  // falls onto, and the hero runs through it instead of shoving it (and its teeth) along his path.
  block->SetLayer(Layer(StrLayer::Ragdoll));
  block->AddComponent<engine::BoxCollider2D>()->SetSize({kBlockWidth, kBlockHeight});

  engine::GameObject* teeth = engine::GameObject::Create("Teeth", &block->transform());
  teeth->transform().SetLocalPosition({0.0f, -kBlockHeight * 0.5f, 0.0f});
  // On the hero's bullet layer: it meets what his arrows meet (bodies' hit boxes, the ground).
  teeth->SetLayer(Layer(StrLayer::Bullet_Player));
  auto* edge = teeth->AddComponent<engine::BoxCollider2D>();
  // Narrower than the block, 0.81 against 0.9, and taller than the teeth: it runs from 0.04 above
  // the block's lower edge to 0.04 below the tips.
  edge->SetSize({kBlockWidth * 0.9f, kToothHeight + 0.08f});
  edge->SetOffset({0.0f, -kToothHeight * 0.5f});
  edge->SetIsTrigger(true);
  teeth->AddComponent<TaBayChong>();

  auto* trap = go->AddComponent<BayChong>();
  // Visibility is judged by the block's shape, not the chain's, so it follows the block when it
  // falls.
  trap->renderer = shape;
  trap->objBayChong = block;
  return trap;
}

bool BayChong::IsInView(const engine::Graphic* drawn) {
  const GameManager* level = GameManager::Existing();
  if (drawn == nullptr || level == nullptr) return false;
  const CameraManager* camera = level->cameraManager.Get();
  engine::Vector2 min;
  engine::Vector2 max;
  // WorldBounds fills min and max and must succeed before the camera reads them, hence the order
  // of the tests.
  return camera != nullptr && drawn->WorldBounds(min, max) && camera->IsInView(min, max);
}

void BayChong::Start() {
  if (const engine::GameObject* block = objBayChong.Get())
    objBayChongRebornPosition = block->transform().localPosition();
  if (GameManager* level = GameManager::Existing()) level->AddRebornable(this);
}

void BayChong::OnContact(ContactParams&) {
  if (isDone || !IsVisible()) return;
  // Set before the drop, so later contacts stop at the check above until a revive clears it.
  isDone = true;
  SetBlockBody(objBayChong.Get(), engine::RigidbodyType2D::Dynamic);
  AudioManager::Instance()->PlaySound("Ban_Tru_Bay_Chong");
}

void BayChong::OnRaycastIn() {
  const CurrentUser* user = CurrentUser::main();
  if (user == nullptr || user->level() != kTutorialLevel) return;
  engine::KeyValueStore& store = engine::DeviceStore::Get();
  // A missing key reads as 0, which counts as not shown yet.
  if (store.GetInt(kTutorialKey, 0) != 0) return;
  store.SetInt(kTutorialKey, 1);
  engine::DeviceStore::Save();
  GameManager* level = GameManager::Existing();
  GameScene* scene = level != nullptr ? level->gameScene.Get() : nullptr;
  if (scene == nullptr) {
    spdlog::debug("BayChong: no main scene to show the trap tutorial");
    return;
  }
  scene->OnShowTutorial({}, kTutorialHint);
}

void BayChong::PassOn(const std::vector<engine::Ref<Character>>& bodies, void (Character::*notice)()) {
  // The Ref is resolved for each entry, so bodies that are gone are skipped.
  for (const engine::Ref<Character>& c : bodies)
    if (Character* body = c.Get()) (body->*notice)();
}

void BayChong::OnRaycastOut() {
  if (!isDone && IsVisible()) PassOn(characters, &Character::RaycastOut);
}

void BayChong::OnRaycastLock() {
  if (!isDone && IsVisible()) PassOn(characters, &Character::RaycastLock);
}

void BayChong::IReborn(engine::Vector3 rebornPos) {
  // A revive past the trap leaves it as it is: with the trap at x 10, a revive at 8 re-arms it and
  // one at 12 doesn't.
  if (rebornPos.x > transform().position().x) return;
  isDone = false;
  engine::GameObject* block = objBayChong.Get();
  // Kinematic before the move, so gravity doesn't work against the tween.
  SetBlockBody(block, engine::RigidbodyType2D::Kinematic);
  if (block == nullptr) return;
  block->transform().SetLocalRotation(0.0f);
  engine::Tweens::MoveLocal(block->transform(), objBayChongRebornPosition, 1.0f);
}

}  // namespace game
