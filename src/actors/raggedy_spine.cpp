#include "actors/raggedy_spine.hpp"

#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace game {

engine::Routine RaggedySpine::Launch(std::vector<std::string> startBoneName, engine::Vector2 moveVec) {
  // A body is thrown once per life, however many hits land in the same frame.
  if (IsDie) co_return;
  IsDie = true;
  BoneRagdoll* builder = ragdoll.Get();
  if (builder == nullptr) {
    spdlog::debug("'{}' has no ragdoll to throw", gameObject().name());
    co_return;
  }
  builder->startBoneNames = std::move(startBoneName);
  builder->Apply();
  const engine::Ref<BoneRagdoll> target(builder);
  const engine::Vector2 velocity = moveVec * kPushSpeed;
  // A shove that fades over nine frames reads better than one impulse: the body leaves the
  // ground in the hit's direction and the joints have time to trail behind.
  for (int degrees = 0; degrees < 90; degrees += 10) {
    co_await engine::NextFrame{};
    const BoneRagdoll* live = target.Get();
    if (live == nullptr) co_return;
    const float factor = std::cos(static_cast<float>(degrees) * (std::numbers::pi_v<float> / 180.0f));
    for (const engine::Ref<engine::Rigidbody2D>& body : live->startBodies())
      if (body) body->SetVelocity(velocity * factor);
  }
}

void RaggedySpine::Reborn(std::function<void()> done) { StartCoroutine(RebornRoutine(std::move(done))); }

engine::Routine RaggedySpine::RebornRoutine(std::function<void()> done) {
  const engine::Ref<RaggedySpine> self(this);
  if (BoneRagdoll* builder = ragdoll.Get()) {
    co_await builder->SmoothMix(0.0f, restoreDuration);
    if (!self) co_return;
    if (BoneRagdoll* still = ragdoll.Get()) still->Remove();
  } else {
    spdlog::debug("'{}' has no ragdoll to restore", gameObject().name());
  }
  if (done) done();
  IsDie = false;
}

}  // namespace game
