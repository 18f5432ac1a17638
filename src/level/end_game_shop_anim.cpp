/*
 * Builds a chest from drawn shapes and runs it as a timed state machine. Build assembles body,
 * glow, lid and sparks but leaves the chest still; Init sets it going. Update adds game time and
 * changes state through Enter, while Pose works out height, scale, lid angle and glow from the
 * state, its clock and the resting place. The callbacks run after the state has changed, so a
 * PlayEnd or Init made inside one acts on the new state.
 */
#include "level/end_game_shop_anim.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/math/color.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"

namespace game {

using engine::Color;
using engine::Shapes;
using engine::Vector2;

namespace {

// Above the ground and the hero's layer, so the chest stands in front of the path's end.
constexpr int kStallLayer = 3;
constexpr float kStallWidth = 1.5f;
constexpr float kStallBodyHeight = 0.85f;
constexpr float kStallLidHeight = 0.42f;
constexpr float kStallOpenAngle = 112.0f;  // degrees the lid swings back

constexpr Color kStallWood = Color::FromHex(0x8A4B22);
constexpr Color kStallWoodDark = Color::FromHex(0x5A2E14);
constexpr Color kStallBand = Color::FromHex(0xF2B630);
constexpr Color kStallBandDark = Color::FromHex(0xB07A12);

// All the parts share one layer and `order` stacks them: glow -1, body 0, lid 1, with the sparks
// above them at 5.
engine::ShapeRenderer* StallShape(engine::GameObject& go, int order) {
  auto* r = go.AddComponent<engine::ShapeRenderer>();
  r->SetSortingLayer(kStallLayer);
  r->SetSortingOrder(order);
  return r;
}

// Eases 0..1 out with a small bounce at the end, for the drop.
float DropBounce(float t) {
  // Up to 0.7 the curve is a square, like a fall gathering speed; after that a half sine dips and
  // returns to 1. For t = 0.35, u is 0.5 and the result 0.25; for t = 0.85 it is 1 - 0.12 = 0.88.
  // Both parts give 1 at 0.7, so there is no jump between them.
  t = std::clamp(t, 0.0f, 1.0f);
  if (t < 0.7f) {
    const float u = t / 0.7f;
    return u * u;
  }
  const float u = (t - 0.7f) / 0.3f;
  return 1.0f - 0.12f * std::sin(u * std::numbers::pi_v<float>);
}

engine::ParticleSystem::Settings StallSparkSettings() {
  engine::ParticleSystem::Settings s;
  s.duration = 0.6f;
  // The bursts come to 36 + 18 = 54 sparks, under the cap of 64 below; larger bursts need a higher
  // cap.
  s.bursts = {{0.0f, 36}, {0.18f, 18}};
  s.lifetimeMin = 0.6f;
  s.lifetimeMax = 1.1f;
  s.speedMin = 2.5f;
  s.speedMax = 5.5f;
  s.spread = 70.0f;
  s.gravity = 6.0f;
  s.drag = 0.6f;
  s.sizeMin = 0.07f;
  s.sizeMax = 0.16f;
  s.shape = engine::ParticleSystem::Shape::Square;
  s.startColor = Color::FromHex(0xFFE27A);
  s.colorOverLife = {{0.0f, Color::White()}, {0.6f, Color::FromHex(0xFFC040)}, {1.0f, Color::FromHex(0xFF8A20, 0.0f)}};
  s.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.3f}};
  s.maxParticles = 64;
  return s;
}

}  // namespace

EndGameShopAnim* EndGameShopAnim::Build(engine::Vector3 at) {
  engine::GameObject* root = engine::GameObject::Create("EndGameShopAnim");
  root->transform().SetPosition(at);
  auto* chest = root->AddComponent<EndGameShopAnim>();
  // Pose places the chest from this point each time, so a position set on the object from
  // elsewhere lasts only until the next Pose.
  chest->rest_ = at;

  // The body: dark wood with two gold bands and a lock plate.
  std::vector<engine::Vertex>& body = StallShape(*root, 0)->mesh();
  // The body spans -0.75 to 0.75 about the origin and rises from y = 0, so scaling the root
  // shrinks the chest towards the middle of its foot.
  const float w = kStallWidth * 0.5f;
  Shapes::RoundedRect(body, {-w, 0.0f}, {w, kStallBodyHeight}, 0.08f, kStallWoodDark);
  Shapes::RoundedRect(body, {-w + 0.06f, 0.06f}, {w - 0.06f, kStallBodyHeight - 0.04f}, 0.06f, kStallWood);
  for (float x : {-w + 0.28f, w - 0.28f}) Shapes::RoundedRect(body, {x - 0.08f, 0.0f}, {x + 0.08f, kStallBodyHeight}, 0.03f, kStallBand);
  Shapes::RoundedRect(body, {-0.14f, kStallBodyHeight - 0.36f}, {0.14f, kStallBodyHeight - 0.04f}, 0.05f, kStallBandDark);
  Shapes::Circle(body, {0.0f, kStallBodyHeight - 0.2f}, 0.06f, kStallWoodDark);

  // The glow inside, seen once the lid is up.
  engine::GameObject* glow = engine::GameObject::Create("Glow", &root->transform());
  glow->transform().SetLocalPosition({0.0f, kStallBodyHeight, 0.0f});
  std::vector<engine::Vertex>& light = StallShape(*glow, -1)->mesh();
  Shapes::Ellipse(light, {0.0f, 0.05f}, {w * 1.1f, 0.5f}, Color::FromHex(0xFFC640, 0.55f));
  Shapes::Ellipse(light, {0.0f, 0.0f}, {w * 0.8f, 0.16f}, Color::FromHex(0xFFF2B0, 0.9f));
  // Hidden until Pose switches it on during the opening.
  glow->SetActive(false);
  chest->glow = glow;

  // The lid turns about the hinge at its back (left) edge.
  engine::GameObject* lid = engine::GameObject::Create("Lid", &root->transform());
  // The lid's shapes start at its own origin, so putting that origin on the hinge makes a plain
  // rotation swing the lid about it.
  lid->transform().SetLocalPosition({-w, kStallBodyHeight, 0.0f});
  std::vector<engine::Vertex>& top = StallShape(*lid, 1)->mesh();
  Shapes::RoundedRect(top, {0.0f, 0.0f}, {kStallWidth, kStallLidHeight}, 0.16f, kStallWoodDark);
  Shapes::RoundedRect(top, {0.06f, 0.05f}, {kStallWidth - 0.06f, kStallLidHeight - 0.05f}, 0.12f, kStallWood);
  // In line with the body's bands: 0.28 and 1.22 from the hinge at -0.75 are -0.47 and 0.47 in the
  // chest's space.
  for (float x : {0.28f, kStallWidth - 0.28f}) Shapes::RoundedRect(top, {x - 0.08f, 0.0f}, {x + 0.08f, kStallLidHeight}, 0.03f, kStallBand);
  chest->lid = lid;

  engine::GameObject* burst = engine::GameObject::Create("Sparks", &root->transform());
  burst->transform().SetLocalPosition({0.0f, kStallBodyHeight + 0.1f, 0.0f});
  auto* sparks = burst->AddComponent<engine::ParticleSystem>();
  sparks->SetSettings(StallSparkSettings());
  sparks->SetSortingLayer(kStallLayer);
  sparks->SetSortingOrder(5);
  sparks->SetFloor(at.y);
  chest->sparks = sparks;
  return chest;
}

// Clears what an earlier run left, so a finished chest can be played again. Until this has run,
// Update and PlayEnd do nothing.
void EndGameShopAnim::Init() {
  started_ = true;
  endAsked_ = false;
  done_ = false;
  Enter(EState::Start);
}

void EndGameShopAnim::PlayEnd() {
  // A finished chest stays in End, so a late call is ignored as well.
  if (!started_ || state_ == EState::End) return;
  if (state_ == EState::Idle) {
    Enter(EState::End);
  } else {
    endAsked_ = true;  // ends once the lid is open
  }
}

// State changes go through here so that the clock restarts with them. Time past the limit is
// dropped: a Start left at 0.72 s begins Open at 0, not at 0.02. The Pose at the end shows the new
// state at once.
void EndGameShopAnim::Enter(EState state) {
  state_ = state;
  time_ = 0.0f;
  if (state == EState::Open) {
    AudioManager::Instance()->PlaySound("Pop_Random_Shop_Mo_Hop");
    // The sparks burst out as the lid flies up, so they are seen before a shop screen covers them.
    if (engine::ParticleSystem* burst = sparks.Get()) burst->Play();
  }
  Pose();
}

void EndGameShopAnim::Update() {
  if (!started_ || done_) return;
  time_ += engine::Time::deltaTime();
  switch (state_) {
    case EState::Start:
      if (time_ >= kStartSeconds) Enter(EState::Open);
      break;
    case EState::Open:
      if (time_ >= kOpenSeconds) {
        Enter(EState::Idle);
        if (OnOpened) OnOpened();
        // OnOpened may have called PlayEnd or Init itself; the state test keeps this from
        // restarting an End under way or cutting off a new Start.
        if (endAsked_ && state_ == EState::Idle) Enter(EState::End);
      }
      break;
    case EState::Idle:
      break;
    case EState::End:
      if (time_ >= kEndSeconds) {
        // Set before Pose, which then gives the chest a scale of exactly 0.
        done_ = true;
        Pose();
        // The chest is not touched after this call in this update.
        if (OnCompleteAction) OnCompleteAction();
        return;
      }
      break;
  }
  Pose();
}

// Works everything out afresh instead of moving step by step, so uneven frames leave no drift.
void EndGameShopAnim::Pose() {
  engine::Transform& t = transform();
  float scale = 1.0f;
  float lift = 0.0f;
  float lidAngle = 0.0f;
  switch (state_) {
    case EState::Start: {
      const float k = DropBounce(time_ / kStartSeconds);
      // The lift falls from 3 to 0 at the landing; the bounce at 0.88 raises it to 3 * 0.12 = 0.36
      // for a moment.
      lift = kDropHeight * (1.0f - k);
      // Grows from 0.6 to full size in 0.49 s, just as the chest first touches the ground.
      scale = 0.6f + 0.4f * std::min(1.0f, time_ / (kStartSeconds * 0.7f));
      break;
    }
    case EState::Open: {
      const float u = std::clamp(time_ / kOpenSeconds, 0.0f, 1.0f);
      // Fast at first and slow at the end: halfway through, the lid is already at 112 * 0.75 = 84
      // degrees.
      lidAngle = kStallOpenAngle * (1.0f - (1.0f - u) * (1.0f - u));
      // A small jump as the lid flies up.
      lift = 0.18f * std::sin(u * std::numbers::pi_v<float>);
      break;
    }
    case EState::Idle:
      // Both sines start at 0, so Idle takes over from the open lid and the ended jump without a
      // jerk.
      lidAngle = kStallOpenAngle + 4.0f * std::sin(time_ * 3.0f);
      lift = 0.04f * std::sin(time_ * 2.2f);
      break;
    case EState::End:
      lidAngle = kStallOpenAngle;
      scale = done_ ? 0.0f : std::max(0.0f, 1.0f - time_ / kEndSeconds);
      break;
  }
  t.SetPosition({rest_.x, rest_.y + lift, rest_.z});
  t.SetLocalScale({scale, scale, 1.0f});
  if (engine::GameObject* l = lid.Get()) l->transform().SetLocalRotation(lidAngle);
  // At 0.1 s the lid stands at about 40 degrees, wide enough for the glow to show; in End it goes
  // dark.
  if (engine::GameObject* g = glow.Get()) g->SetActive(state_ == EState::Idle || (state_ == EState::Open && time_ > 0.1f));
}

}  // namespace game
