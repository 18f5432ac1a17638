/*
 * Builds an explosive barrel and runs it from first contact to revival. Create assembles the
 * object, and Start signs it up with the level so that IReborn can bring it back. A contact
 * strikes the listed characters, then switches the object off rather than destroying it, which is
 * what makes revival possible. The aim-line calls share the same character list, and contact and
 * aim line alike are ignored while the barrel is out of view.
 */
#include "actors/thung.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "actors/bay_chong.hpp"
#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "config/daily_quest_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "fx/fx_manager.hpp"
#include "profile/current_user.hpp"

namespace game {

namespace {

using engine::Color;
using engine::Shapes;
using engine::Vector2;

constexpr float kHalfWidth = 0.32f;
constexpr float kHeight = 0.9f;
constexpr Color kRed = Color::FromHex(0xC8302A);
constexpr Color kRim = Color::FromHex(0x6E1A16);
constexpr Color kStripe = Color::FromHex(0xF5C542);
constexpr Color kStripeDash = Color::FromHex(0x2A2A2E);
// Drawn with the level's bodies.
constexpr int kPropLayer = 1;

// Appends back to front: the rim first, then a red body inset by 0.04 at the sides and 0.05 at top
// and bottom, so the rim is left showing as an outline.
void DrawBarrel(std::vector<engine::Vertex>& mesh) {
  Shapes::RoundedRect(mesh, {-kHalfWidth, 0.0f}, {kHalfWidth, kHeight}, 0.08f, kRim);
  Shapes::RoundedRect(mesh, {-kHalfWidth + 0.04f, 0.05f}, {kHalfWidth - 0.04f, kHeight - 0.05f}, 0.05f, kRed);
  // Hoops near the lids.
  for (const float y : {0.14f, kHeight - 0.17f})
    Shapes::RoundedRect(mesh, {-kHalfWidth + 0.02f, y}, {kHalfWidth - 0.02f, y + 0.04f}, 0.01f, kRim);
  // The one hazard stripe: yellow, crossed by dark slanted dashes.
  const float low = kHeight * 0.5f - 0.1f;
  const float high = kHeight * 0.5f + 0.1f;
  Shapes::RoundedRect(mesh, {-kHalfWidth + 0.02f, low}, {kHalfWidth - 0.02f, high}, 0.0f, kStripe);
  // The bound keeps the whole dash inside the barrel. Starting at -0.26 in steps of 0.18, dashes
  // begin at about -0.26, -0.08 and 0.10; the next, at 0.28, would end past 0.32 and is dropped.
  for (float x = -kHalfWidth + 0.06f; x + 0.16f < kHalfWidth; x += 0.18f) {
    const Vector2 dash[] = {{x, low}, {x + 0.07f, low}, {x + 0.15f, high}, {x + 0.08f, high}};
    Shapes::Polygon(mesh, dash, kStripeDash);
  }
  // A glint down the left side.
  Shapes::Capsule(mesh, {-kHalfWidth + 0.11f, 0.24f}, {-kHalfWidth + 0.11f, low - 0.05f}, 0.025f,
                  Color::FromHex(0xE86A5F));
}

}  // namespace

Thung* Thung::Create(engine::Transform& parent, Vector2 feet) {
  engine::GameObject* go = engine::GameObject::Create("Thung", &parent);
  go->transform().SetLocalPosition({feet.x, feet.y, 0.0f});
  go->SetTag(StrTag::Trap);
  // A negative lookup result becomes layer 0, so the object still gets a usable layer.
  go->SetLayer(std::max(0, engine::LayerMask::NameToLayer(StrLayer::Enemy)));
  auto* shape = go->AddComponent<engine::ShapeRenderer>();
  shape->SetSortingLayer(kPropLayer);
  DrawBarrel(shape->mesh());
  go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* hit = go->AddComponent<engine::BoxCollider2D>();
  hit->SetSize({kHalfWidth * 2.0f, kHeight});
  // The origin is at the feet, so the box is raised by half its height to cover 0 to 0.9, the same
  // span as the drawing.
  hit->SetOffset({0.0f, kHeight * 0.5f});
  auto* barrel = go->AddComponent<Thung>();
  barrel->renderer = shape;
  return barrel;
}

void Thung::Start() {
  // Without a running level the barrel joins no revive list and simply stays gone once blown up.
  if (GameManager* level = GameManager::Existing()) level->AddRebornable(this);
}

bool Thung::IsVisible() const { return BayChong::IsInView(renderer.Get()); }

void Thung::OnContact(ContactParams&) {
  // A stray arrow far off screen must not blow up a barrel the player cannot see, and a barrel
  // that has blown up is gone until a revive brings it back.
  if (!gameObject().activeInHierarchy() || !IsVisible()) return;
  const engine::Vector3 at = transform().position();
  // One record for the whole blast; only its direction changes from body to body.
  AttackParams blast;
  blast.damge = kDamage;
  blast.local = {at.x, at.y};
  for (const engine::Ref<Character>& c : characters) {
    Character* body = c.Get();
    if (body == nullptr) continue;
    const engine::Vector3 to = body->transform().position();
    // The offset from barrel to body, not normalised: a barrel at (1, 1) and a body at (3, 1) give
    // (2, 0).
    blast.direct = {to.x - at.x, to.y - at.y};
    body->Contact(blast);
  }
  FxManager::Instance()->CreateFxThungNo(at, false);
  // From here activeInHierarchy is false, so a later contact stops at the first check and the
  // blast and its quest count are not repeated.
  gameObject().SetActive(false);
  AudioManager::Instance()->PlaySound("Bom_No");
  DailyQuestManager::Instance()->AchieveQuest(DailyQuestManager::DailyQuestType::Explode_Barels, 1);
}

void Thung::OnRaycastIn() {
  if (isShowTutorial || !IsVisible()) return;
  const CurrentUser* user = CurrentUser::main();
  // All of these must hold: a loaded user, exactly level 6, and a tutorial not yet learnt.
  if (user == nullptr || user->level() != kTutorialLevel || GameScene::IsTutorialLearnt(kTutorialKey)) return;
  isShowTutorial = true;
  GameManager* level = GameManager::Existing();
  GameScene* scene = level != nullptr ? level->gameScene.Get() : nullptr;
  if (scene == nullptr) {
    spdlog::debug("Thung: no main scene to show the barrel tutorial");
    return;
  }
  scene->OnShowTutorial(kTutorialKey, kTutorialHint);
}

void Thung::OnRaycastOut() {
  if (IsVisible()) BayChong::PassOn(characters, &Character::RaycastOut);
}

void Thung::OnRaycastLock() {
  if (IsVisible()) BayChong::PassOn(characters, &Character::RaycastLock);
}

void Thung::IReborn(engine::Vector3 rebornPos) {
  // With the barrel at x 12, a revive at 10 or 12 stands it up again and one at 15 leaves it gone.
  // The character list is kept as it was.
  if (rebornPos.x > transform().position().x) return;
  gameObject().SetActive(true);
}

}  // namespace game
