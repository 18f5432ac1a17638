#pragma once

#include <limits>
#include <optional>
#include <set>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/connection.hpp"
#include "engine/math/affine2.hpp"
#include "engine/math/vector2.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/pair_tracker.hpp"
#include "engine/physics/raycast_hit_2d.hpp"

namespace engine {

class Collider2D;
class Engine;
class HingeJoint2D;
class Rigidbody2D;
class Transform;

// The engine's physics: one Box2D world, stepped in every fixed step of the engine's frame.
// A step pushes transforms moved by game code to their bodies, simulates, writes the moved
// bodies' poses back to their transforms, then finds the pairs that began or stopped touching
// (solid contacts) and overlapping (triggers, tracked here for every body type), and only then
// calls the components: no game code runs while Box2D is working. Made for the running Engine on
// first use and kept by it until its objects are gone.
class PhysicsWorld : private b2ContactFilter, private b2DestructionListener {
 public:
  // Rays longer than this (an unbounded cast included) are cut to it, in world units.
  static constexpr float kMaxRayLength = 100000.0f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's physics world, made (and kept by the engine) on first use.
  static PhysicsWorld& Current();
  // The physics world if one exists, without making it.
  static PhysicsWorld* Existing();

  // One fixed step of `seconds`; the engine calls it with Time::fixedDeltaTime().
  void Step(float seconds);
  // Brings shapes and bodies up to date with the components and transforms; steps and queries
  // do it themselves.
  void SyncTransforms();

  // The nearest shape on the ray from `origin` along `direction` (any length) within `distance`
  // whose layer is in `mask`; triggers count, and a shape holding the origin is met at distance 0.
  std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
  // Every such collider once (at its nearest point), nearest first.
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
  // The same into `hits` (cleared first), keeping its storage.
  void RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask, std::vector<RaycastHit2D>& hits);

  // Stops (or, with false, lets again) two colliders from touching or triggering each other,
  // until either is destroyed.
  void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore);
  bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;

  // World gravity in units per second squared (default 0, -9.81).
  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);

  // Counts for tests and benchmarks: bodies in the Box2D world (the world anchor included),
  // tracked trigger overlaps and solid contacts.
  int bodyCount() const { return world_.GetBodyCount(); }
  std::size_t triggerPairCount() const { return triggers_.size(); }
  std::size_t contactPairCount() const { return contacts_.size(); }

  // Internal: the physics components register while they are enabled.
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Add(HingeJoint2D& joint);
  void Remove(HingeJoint2D& joint);
  // A collider's shapes must be rebuilt (geometry, trigger flag or material changed).
  void MarkDirty(Collider2D& collider);
  // A body's type, mass or rotation setting changed: applies the type and recomputes the mass.
  void RefreshBody(Rigidbody2D& body);
  // A hinge's bodies or anchors changed; the joint is made again at the next sync.
  void DropJoint(HingeJoint2D& joint);
  // Builds pending shapes now (forces need the final mass).
  void FlushShapes();
  // Forgets every ignored pair of a collider that is being destroyed.
  void Forget(const Collider2D& collider);

 private:
  enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  struct Event {
    EventKind kind;
    PairTracker::Key key;
    std::uint8_t told;  // exits: the sides that heard the enter
    Vector2 point;
    Vector2 normal;  // from key.a toward key.b
  };
  // A body moved by MovePosition / MoveRotation this step.
  struct Move {
    Rigidbody2D* body;
    b2Vec2 linear;  // velocities to give back after the step
    float angular;
    b2Vec2 target;  // radians for the angle
    float targetAngle;
  };
  struct ContactInfo {
    PairTracker::Key key;
    Vector2 point;
    Vector2 normal;
  };

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  void Build(Collider2D& collider);
  void ReleaseFixtures(Collider2D& collider);
  void Refilter(Collider2D& collider);
  void UpdateMass(Rigidbody2D& body);
  Rigidbody2D* FindBody(const Collider2D& collider) const;
  void PushPoses();
  void CheckShapes();
  void ConnectJoints();
  void Connect(HingeJoint2D& joint);
  void MoveBodies(float seconds);
  void WriteBack();
  void FindTriggerPairs();
  void FindContacts();
  void Deliver();
  void Tell(EventKind kind, Collider2D& self, Collider2D& other, Vector2 point, Vector2 normal);
  void TellSides(EventKind kind, const PairTracker::Key& key, std::uint8_t sides, Vector2 point, Vector2 normal);
  void EndPairs(const Collider2D& collider);
  bool CanInteract(const Collider2D& a, const Collider2D& b) const;
  void Cast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, bool all,
            std::vector<RaycastHit2D>& hits);

  std::vector<RaycastHit2D> castHits_;  // Raycast's list, kept between queries
  std::vector<const Collider2D*> seen_;  // colliders already listed by the cast in progress

  b2World world_;
  b2Body* anchor_;  // static body that hinges without a connected body hold on to
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<HingeJoint2D*> joints_;
  std::set<PairTracker::Key> ignored_;
  PairTracker triggers_;
  PairTracker contacts_;
  std::vector<Event> events_;
  std::vector<Event> deliverBatch_;  // the events being delivered
  bool shapesDirty_ = false;
  std::uint64_t layersGeneration_;

  // Reused every step.
  std::vector<PairTracker::Key> found_;
  std::vector<PairTracker::Key> began_;
  std::vector<PairTracker::Ended> ended_;
  std::vector<ContactInfo> contactInfo_;
  std::vector<Rigidbody2D*> massDirty_;
  std::vector<std::pair<int, Rigidbody2D*>> writeOrder_;
  std::vector<Move> moves_;

  Connection fixedStep_;
};

}  // namespace engine
