#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/collision_2d.hpp"
#include "engine/physics/hinge_joint_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/shapes.hpp"

namespace engine {

namespace {

PhysicsWorld* gCurrent = nullptr;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D refuses polygons thinner than this (its centroid needs a real area).
constexpr float kMinPolygonArea = 1e-5f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

Collider2D* FindCollider(ObjectId id) { return dynamic_cast<Collider2D*>(Object::Find(id)); }

struct Pose {
  Vector2 position;
  float rotation = 0.0f;  // degrees
  bool operator==(const Pose&) const = default;
};

// What a body takes from a transform: where it is and how it is turned; scale stays in the shapes.
Pose PoseOf(const Transform& t) { return {t.position().xy(), t.rotation()}; }

Affine2 BodyFrame(const Pose& pose) { return Affine2::TRS(pose.position, pose.rotation, {1.0f, 1.0f}); }

// Collider space (offset applied) -> the frame of the body whose object is `bodyTransform`.
Affine2 ToBody(const Transform& bodyTransform, const Collider2D& collider) {
  const Affine2 collider2World = collider.transform().LocalToWorld() * Affine2::Translation(collider.offset());
  const auto world2Body = BodyFrame(PoseOf(bodyTransform)).Inverse();
  return world2Body ? *world2Body * collider2World : collider2World;
}

// Going through world space and back leaves float noise that grows with the distance from the
// origin; only a change bigger than that means the shape really moved on its body.
bool SameShapeFrame(const Affine2& a, const Affine2& b) {
  constexpr float kLinear = 1e-4f;
  constexpr float kTranslation = 1e-3f;
  return std::fabs(a.m00 - b.m00) < kLinear && std::fabs(a.m01 - b.m01) < kLinear &&
         std::fabs(a.m10 - b.m10) < kLinear && std::fabs(a.m11 - b.m11) < kLinear &&
         std::fabs(a.translation.x - b.translation.x) < kTranslation &&
         std::fabs(a.translation.y - b.translation.y) < kTranslation;
}

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
  return depth;
}

// Colliders of one body never meet; static colliders of one object are one body in spirit.
bool SameBody(const Collider2D& a, const Collider2D& b) {
  if (a.attachedRigidbody() != nullptr || b.attachedRigidbody() != nullptr)
    return a.attachedRigidbody() == b.attachedRigidbody();
  return &a.gameObject() == &b.gameObject();
}

template <class F>
class QueryAdapter final : public b2QueryCallback {
 public:
  explicit QueryAdapter(F f) : f_(std::move(f)) {}
  bool ReportFixture(b2Fixture* fixture) override { return f_(fixture); }

 private:
  F f_;
};

template <class F>
void Query(const b2World& world, const b2AABB& box, F f) {
  QueryAdapter<F> adapter(std::move(f));
  world.QueryAABB(&adapter, box);
}

template <class F>
class RayAdapter final : public b2RayCastCallback {
 public:
  explicit RayAdapter(F f) : f_(std::move(f)) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return f_(fixture, point, normal, fraction);
  }

 private:
  F f_;
};

float PolygonArea(std::span<const Vector2> points) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i)
    twice += Vector2::Cross(points[i], points[(i + 1) % points.size()]);
  return 0.5f * std::fabs(twice);
}

bool IsConvex(std::span<const Vector2> points) {
  int sign = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector2 a = points[i];
    const Vector2 b = points[(i + 1) % points.size()];
    const Vector2 c = points[(i + 2) % points.size()];
    const float turn = Vector2::Cross(b - a, c - b);
    if (std::fabs(turn) < 1e-7f) continue;
    const int s = turn > 0.0f ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Turns a collider's local geometry into fixtures of one body.
class FixtureBuilder final : public Collider2D::ShapeSink {
 public:
  FixtureBuilder(b2Body& body, const Affine2& toBody, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
      : body_(body), toBody_(toBody), def_(def), out_(out) {}

  void Circle(Vector2 centre, float radius) override {
    const float scale = std::max(Vector2(toBody_.m00, toBody_.m10).Magnitude(), Vector2(toBody_.m01, toBody_.m11).Magnitude());
    b2CircleShape shape;
    shape.m_p = ToB2(toBody_.Apply(centre));
    shape.m_radius = radius * scale;
    if (shape.m_radius > b2_linearSlop) Add(shape);
  }

  void Polygon(std::span<const Vector2> points) override {
    // A small polygon (boxes of bullets rebuilt on every reuse) is placed on the stack.
    if (points.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
      std::array<Vector2, b2_maxPolygonVertices> small{};
      for (std::size_t i = 0; i < points.size(); ++i) small[i] = toBody_.Apply(points[i]);
      const std::span<const Vector2> corners(small.data(), points.size());
      if (IsConvex(corners)) {
        AddConvex(corners);
        return;
      }
    }
    std::vector<Vector2> placed;
    placed.reserve(points.size());
    for (Vector2 p : points) placed.push_back(toBody_.Apply(p));
    // Box2D takes only small convex polygons: split the rest into the triangles the renderer
    // would fill it with.
    std::vector<Vertex> triangles;
    Shapes::Polygon(triangles, placed, Color::White());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
      AddConvex(std::array{triangles[i].position, triangles[i + 1].position, triangles[i + 2].position});
  }

  void Edge(Vector2 a, Vector2 b) override {
    const Vector2 pa = toBody_.Apply(a);
    const Vector2 pb = toBody_.Apply(b);
    if (Vector2::Distance(pa, pb) <= b2_linearSlop) return;
    b2EdgeShape shape;
    shape.SetTwoSided(ToB2(pa), ToB2(pb));
    Add(shape);
  }

 private:
  void AddConvex(std::span<const Vector2> points) {
    // Box2D welds corners closer than half a slop and stops on what is left unusable, so
    // drop such corners and slivers here.
    std::array<Vector2, b2_maxPolygonVertices> kept{};
    std::size_t count = 0;
    for (Vector2 p : points) {
      const bool close = std::any_of(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count),
                                     [&](Vector2 q) { return Vector2::Distance(p, q) < b2_linearSlop; });
      if (!close && count < kept.size()) kept[count++] = p;
    }
    if (count < 3 || PolygonArea(std::span(kept.data(), count)) < kMinPolygonArea) return;
    std::array<b2Vec2, b2_maxPolygonVertices> vertices{};
    for (std::size_t i = 0; i < count; ++i) vertices[i] = ToB2(kept[i]);
    b2PolygonShape shape;
    shape.Set(vertices.data(), static_cast<int32>(count));
    Add(shape);
  }

  void Add(const b2Shape& shape) {
    b2FixtureDef def = def_;
    def.shape = &shape;
    out_.push_back(body_.CreateFixture(&def));
  }

  b2Body& body_;
  Affine2 toBody_;
  const b2FixtureDef& def_;
  std::vector<b2Fixture*>& out_;
};

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic:
      return b2_dynamicBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      break;
  }
  return b2_staticBody;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : world_(b2Vec2(0.0f, -9.81f)), layersGeneration_(PhysicsLayers::generation()) {
  world_.SetContactFilter(this);
  world_.SetDestructionListener(this);
  b2BodyDef anchorDef;
  anchor_ = world_.CreateBody(&anchorDef);
  fixedStep_ = engine.AddStep(Engine::Step::Fixed, [this] { Step(Time::fixedDeltaTime()); });
  gCurrent = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive the world only if the engine shut down oddly; leave them nothing to follow.
  for (Rigidbody2D* b : bodies_) {
    b->world_ = nullptr;
    b->body_ = nullptr;
  }
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->ownBody_ = nullptr;
    c->fixtures_.clear();
  }
  for (HingeJoint2D* j : joints_) {
    j->world_ = nullptr;
    j->joint_ = nullptr;
  }
  if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
  if (gCurrent == nullptr) {
    Engine& engine = Engine::Current();
    engine.Keep(std::make_unique<PhysicsWorld>(engine));
  }
  return *gCurrent;
}

PhysicsWorld* PhysicsWorld::Existing() { return gCurrent; }

Vector2 PhysicsWorld::gravity() const { return FromB2(world_.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) { world_.SetGravity(ToB2(gravity)); }

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody2D& rb) {
  rb.world_ = this;
  bodies_.push_back(&rb);
  const Pose pose = PoseOf(rb.transform());
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
  def.position = ToB2(pose.position);
  def.angle = pose.rotation * kDegToRad;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDegToRad;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.fixedRotation_;
  def.bullet = rb.continuous_;
  def.allowSleep = rb.sleepingAllowed_;
  def.enabled = rb.simulated_;
  rb.body_ = world_.CreateBody(&def);
  rb.pushedPosition_ = pose.position;
  rb.pushedRotation_ = pose.rotation;
  UpdateMass(rb);
  // Colliders below may have been static or another body's shapes until now.
  for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
    if (c->world_ == this) MarkDirty(*c);
}

void PhysicsWorld::Remove(Rigidbody2D& rb) {
  // Releasing a collider takes it off the body's list, so take them from the back until none
  // is left (no copy of the list: bodies come and go with every pooled bullet).
  while (!rb.colliders_.empty()) {
    Collider2D* c = rb.colliders_.back();
    ReleaseFixtures(*c);
    if (!rb.colliders_.empty() && rb.colliders_.back() == c) rb.colliders_.pop_back();
    MarkDirty(*c);
  }
  // Joints on the body go with it; SayGoodbye clears the hinges' pointers.
  world_.DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  std::erase(bodies_, &rb);
  std::erase(massDirty_, &rb);
}

void PhysicsWorld::Add(Collider2D& collider) {
  collider.world_ = this;
  collider.attached_ = nullptr;
  colliders_.push_back(&collider);
  MarkDirty(collider);
}

void PhysicsWorld::Remove(Collider2D& collider) {
  Rigidbody2D* body = collider.attached_;
  ReleaseFixtures(collider);
  if (collider.ownBody_ != nullptr) {
    world_.DestroyBody(collider.ownBody_);
    collider.ownBody_ = nullptr;
  }
  std::erase(colliders_, &collider);
  collider.world_ = nullptr;
  collider.dirty_ = true;
  // The body's object heard the enters, so it hears the exits: the collider names its body until
  // they are out, unless a callback has already registered it again.
  collider.attached_ = body;
  EndPairs(collider);
  if (collider.world_ == nullptr) collider.attached_ = nullptr;
}

void PhysicsWorld::Add(HingeJoint2D& joint) {
  joint.world_ = this;
  joints_.push_back(&joint);
}

void PhysicsWorld::Remove(HingeJoint2D& joint) {
  DropJoint(joint);
  std::erase(joints_, &joint);
  joint.world_ = nullptr;
}

void PhysicsWorld::DropJoint(HingeJoint2D& joint) {
  if (joint.joint_ == nullptr) return;
  world_.DestroyJoint(joint.joint_);
  joint.joint_ = nullptr;
}

void PhysicsWorld::MarkDirty(Collider2D& collider) {
  collider.dirty_ = true;
  shapesDirty_ = true;
}

void PhysicsWorld::Forget(const Collider2D& collider) {
  std::erase_if(ignored_, [&](const PairTracker::Key& k) { return k.Involves(collider.id()); });
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
  if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) hinge->joint_ = nullptr;
}

// Fixtures are always destroyed by hand before their body, so Box2D never has one to report.
void PhysicsWorld::SayGoodbye(b2Fixture* /*fixture*/) {}

// ---- shapes -------------------------------------------------------------------------------

Rigidbody2D* PhysicsWorld::FindBody(const Collider2D& collider) const {
  for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb != nullptr && rb->body_ != nullptr) return rb;
  return nullptr;
}

void PhysicsWorld::ReleaseFixtures(Collider2D& collider) {
  for (b2Fixture* f : collider.fixtures_) f->GetBody()->DestroyFixture(f);
  collider.fixtures_.clear();
  if (Rigidbody2D* rb = collider.attached_) {
    std::erase(rb->colliders_, &collider);
    collider.attached_ = nullptr;
    UpdateMass(*rb);
  }
}

void PhysicsWorld::Build(Collider2D& collider) {
  ReleaseFixtures(collider);
  Rigidbody2D* rb = FindBody(collider);
  b2Body* body = nullptr;
  if (rb != nullptr) {
    if (collider.ownBody_ != nullptr) {
      world_.DestroyBody(collider.ownBody_);
      collider.ownBody_ = nullptr;
    }
    collider.attached_ = rb;
    rb->colliders_.push_back(&collider);
    if (std::find(massDirty_.begin(), massDirty_.end(), rb) == massDirty_.end()) massDirty_.push_back(rb);
    body = rb->body_;
  } else {
    const Pose pose = PoseOf(collider.transform());
    if (collider.ownBody_ == nullptr) {
      b2BodyDef def;
      def.position = ToB2(pose.position);
      def.angle = pose.rotation * kDegToRad;
      collider.ownBody_ = world_.CreateBody(&def);
    } else {
      collider.ownBody_->SetTransform(ToB2(pose.position), pose.rotation * kDegToRad);
    }
    collider.pushedPosition_ = pose.position;
    collider.pushedRotation_ = pose.rotation;
    body = collider.ownBody_;
  }
  collider.builtToBody_ = ToBody(rb != nullptr ? rb->transform() : collider.transform(), collider);
  b2FixtureDef def;
  def.friction = collider.friction_;
  def.restitution = collider.bounciness_;
  // Triggers weigh nothing, so making a hit box a trigger leaves the body's mass alone.
  def.density = collider.isTrigger_ ? 0.0f : 1.0f;
  def.isSensor = collider.isTrigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
  FixtureBuilder builder(*body, collider.builtToBody_, def, collider.fixtures_);
  collider.BuildShapes(builder);
  collider.builtLayer_ = collider.gameObject().layer();
  collider.dirty_ = false;
}

void PhysicsWorld::Refilter(Collider2D& collider) {
  for (b2Fixture* f : collider.fixtures_) f->Refilter();
}

void PhysicsWorld::UpdateMass(Rigidbody2D& rb) {
  if (rb.body_ == nullptr || rb.body_->GetType() != b2_dynamicBody) return;
  rb.body_->ResetMassData();
  b2MassData data;
  rb.body_->GetMassData(&data);
  // The shapes' density only shapes the inertia; the mass is what the component says.
  const float scale = data.mass > 0.0f ? rb.mass_ / data.mass : 1.0f;
  data.mass = rb.mass_;
  data.I *= scale;
  rb.body_->SetMassData(&data);
}

void PhysicsWorld::RefreshBody(Rigidbody2D& rb) {
  rb.body_->SetType(ToB2(rb.bodyType_));
  UpdateMass(rb);
}

void PhysicsWorld::FlushShapes() {
  if (!shapesDirty_) return;
  shapesDirty_ = false;
  // Index loop: building never registers colliders, but keep it obvious.
  for (std::size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i]->dirty_) Build(*colliders_[i]);
  for (Rigidbody2D* rb : massDirty_) UpdateMass(*rb);
  massDirty_.clear();
}

// ---- sync ---------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  if (layersGeneration_ != PhysicsLayers::generation()) {
    layersGeneration_ = PhysicsLayers::generation();
    for (Collider2D* c : colliders_) Refilter(*c);
  }
  FlushShapes();
  PushPoses();
  CheckShapes();
  FlushShapes();
  ConnectJoints();
}

void PhysicsWorld::PushPoses() {
  for (Rigidbody2D* rb : bodies_) {
    const Pose pose = PoseOf(rb->transform());
    if (pose == Pose{rb->pushedPosition_, rb->pushedRotation_}) continue;
    rb->body_->SetTransform(ToB2(pose.position), pose.rotation * kDegToRad);
    rb->body_->SetAwake(true);
    rb->pushedPosition_ = pose.position;
    rb->pushedRotation_ = pose.rotation;
  }
  for (Collider2D* c : colliders_) {
    if (c->ownBody_ == nullptr) continue;
    const Pose pose = PoseOf(c->transform());
    if (pose == Pose{c->pushedPosition_, c->pushedRotation_}) continue;
    c->ownBody_->SetTransform(ToB2(pose.position), pose.rotation * kDegToRad);
    c->pushedPosition_ = pose.position;
    c->pushedRotation_ = pose.rotation;
  }
}

void PhysicsWorld::CheckShapes() {
  for (Collider2D* c : colliders_) {
    if (c->dirty_) continue;
    // A scaled object or a child moved on its body (an animated hit box) needs new shapes.
    const Transform& bodyTransform = c->attached_ != nullptr ? c->attached_->transform() : c->transform();
    if (!SameShapeFrame(ToBody(bodyTransform, *c), c->builtToBody_)) {
      MarkDirty(*c);
      continue;
    }
    if (c->builtLayer_ != c->gameObject().layer()) {
      c->builtLayer_ = c->gameObject().layer();
      Refilter(*c);
    }
  }
}

void PhysicsWorld::ConnectJoints() {
  for (HingeJoint2D* j : joints_)
    if (j->joint_ == nullptr) Connect(*j);
}

void PhysicsWorld::Connect(HingeJoint2D& joint) {
  Rigidbody2D* own = joint.GetComponent<Rigidbody2D>();
  if (own == nullptr || own->body_ == nullptr) return;
  b2Body* other = anchor_;
  const Rigidbody2D* connected = joint.connectedBody_.Get();
  if (joint.connectedBody_.WasSet()) {
    // A connected body that is gone or switched off leaves the hinge waiting, not pinned to the world.
    if (connected == nullptr || connected->body_ == nullptr || connected == own) return;
    other = connected->body_;
  }
  const Vector2 worldAnchor = joint.transform().TransformPoint(joint.anchor_).xy();
  Vector2 connectedAnchor = worldAnchor;
  if (!joint.autoConnectedAnchor_)
    connectedAnchor = connected != nullptr ? connected->transform().TransformPoint(joint.connectedAnchor_).xy()
                                           : joint.connectedAnchor_;
  b2RevoluteJointDef def;
  def.bodyA = other;
  def.bodyB = own->body_;
  def.localAnchorA = other->GetLocalPoint(ToB2(connectedAnchor));
  def.localAnchorB = own->body_->GetLocalPoint(ToB2(worldAnchor));
  def.referenceAngle = own->body_->GetAngle() - other->GetAngle();
  def.collideConnected = joint.enableCollision_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&joint);
  joint.joint_ = static_cast<b2RevoluteJoint*>(world_.CreateJoint(&def));
  joint.ApplySettings();
}

// ---- step ---------------------------------------------------------------------------------

void PhysicsWorld::Step(float seconds) {
  if (seconds <= 0.0f) return;
  SyncTransforms();
  MoveBodies(seconds);
  world_.Step(seconds, kVelocityIterations, kPositionIterations);
  // Box2D caps a step's travel (2 units, a quarter turn); nothing stops a kinematic body, so the
  // rest of the way is a plain placement.
  for (const Move& move : moves_)
    if (move.body->body_->GetType() == b2_kinematicBody) move.body->body_->SetTransform(move.target, move.targetAngle);
  WriteBack();
  // MovePosition moves; it does not leave the body flying on.
  for (const Move& move : moves_) {
    move.body->body_->SetLinearVelocity(move.linear);
    move.body->body_->SetAngularVelocity(move.angular);
  }
  moves_.clear();
  FindTriggerPairs();
  FindContacts();
  Deliver();
}

void PhysicsWorld::MoveBodies(float seconds) {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->moveTarget_ && !rb->rotateTarget_) continue;
    b2Body& body = *rb->body_;
    const b2Vec2 target = rb->moveTarget_ ? ToB2(*rb->moveTarget_) : body.GetPosition();
    const float targetAngle = rb->rotateTarget_ ? *rb->rotateTarget_ * kDegToRad : body.GetAngle();
    moves_.push_back({rb, body.GetLinearVelocity(), body.GetAngularVelocity(), target, targetAngle});
    // Moving by velocity for exactly one step sweeps the body through what lies on the way.
    body.SetLinearVelocity((1.0f / seconds) * (target - body.GetPosition()));
    body.SetAngularVelocity((targetAngle - body.GetAngle()) / seconds);
    rb->moveTarget_.reset();
    rb->rotateTarget_.reset();
  }
}

void PhysicsWorld::WriteBack() {
  // Parents first: writing a parent moves its children, which then get their own pose on top.
  // A dynamic body's pose is the simulation's: even a sleeping one below another object, which its
  // parent may just have carried off, is put back. A kinematic body is written only when it moved
  // by itself; otherwise it goes where its transform goes.
  writeOrder_.clear();
  for (Rigidbody2D* rb : bodies_) {
    const b2Body& body = *rb->body_;
    if (body.GetType() == b2_staticBody || !body.IsEnabled()) continue;
    const int depth = Depth(rb->transform());
    const bool write = body.GetType() == b2_dynamicBody
                           ? body.IsAwake() || depth > 0
                           : body.GetLinearVelocity().LengthSquared() > 0.0f || body.GetAngularVelocity() != 0.0f;
    if (write) writeOrder_.push_back({depth, rb});
  }
  // By depth, ties in the bodies' own order (a total order, so no stable sort and its buffer).
  for (std::size_t i = 0; i < writeOrder_.size(); ++i)
    writeOrder_[i].first = writeOrder_[i].first * 65536 + static_cast<int>(i);
  std::sort(writeOrder_.begin(), writeOrder_.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [depth, rb] : writeOrder_) {
    Transform& t = rb->transform();
    const b2Vec2& p = rb->body_->GetPosition();
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(rb->body_->GetAngle() * kRadToDeg);
  }
  // What the transforms read now is the baseline for spotting game code's moves next time.
  for (const auto& [depth, rb] : writeOrder_) {
    const Pose pose = PoseOf(rb->transform());
    rb->pushedPosition_ = pose.position;
    rb->pushedRotation_ = pose.rotation;
  }
}

bool PhysicsWorld::CanInteract(const Collider2D& a, const Collider2D& b) const {
  return PhysicsLayers::Current().Collide(a.gameObject().layer(), b.gameObject().layer()) &&
         !ignored_.contains(PairTracker::Key::Of(a.id(), b.id()));
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  // Triggers are tracked by FindTriggerPairs for every body type; Box2D's own sensor contacts
  // would miss kinematic-static pairs and only cost time.
  if (fixtureA->IsSensor() || fixtureB->IsSensor()) return false;
  const Collider2D* a = ColliderOf(fixtureA);
  const Collider2D* b = ColliderOf(fixtureB);
  return a != nullptr && b != nullptr && CanInteract(*a, *b);
}

void PhysicsWorld::FindTriggerPairs() {
  found_.clear();
  for (Collider2D* trigger : colliders_) {
    if (!trigger->isTrigger_) continue;
    for (b2Fixture* f : trigger->fixtures_) {
      b2Body* body = f->GetBody();
      if (!body->IsEnabled()) break;
      // The tight box of the shape as it is now; the broad phase keeps fattened ones.
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
      Query(world_, box, [&](b2Fixture* g) {
        Collider2D* other = ColliderOf(g);
        if (other == trigger || g->GetBody() == body || SameBody(*trigger, *other)) return true;
        if (!CanInteract(*trigger, *other)) return true;
        // Box2D's overlap test counts shapes within their skins (about 0.01 units for polygons
        // and edges) as overlapping, the same reach its solid contacts have.
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), g->GetBody()->GetTransform()))
          found_.push_back(PairTracker::Key::Of(trigger->id(), other->id()));
        return true;
      });
    }
  }
  began_.clear();
  ended_.clear();
  triggers_.Update(found_, began_, ended_);
  for (const PairTracker::Key& k : began_) events_.push_back({EventKind::TriggerEnter, k, 0, {}, {}});
  for (const PairTracker::Ended& e : ended_) events_.push_back({EventKind::TriggerExit, e.key, e.told, {}, {}});
}

void PhysicsWorld::FindContacts() {
  found_.clear();
  contactInfo_.clear();
  for (b2Contact* c = world_.GetContactList(); c != nullptr; c = c->GetNext()) {
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    const Collider2D* a = ColliderOf(c->GetFixtureA());
    const Collider2D* b = ColliderOf(c->GetFixtureB());
    if (a == b) continue;
    const PairTracker::Key key = PairTracker::Key::Of(a->id(), b->id());
    found_.push_back(key);
    b2WorldManifold manifold;
    c->GetWorldManifold(&manifold);
    // Box2D's normal points from fixture A to fixture B; store it from key.a to key.b.
    const Vector2 normal = key.a == a->id() ? FromB2(manifold.normal) : -FromB2(manifold.normal);
    const Vector2 point = c->GetManifold()->pointCount > 0 ? FromB2(manifold.points[0]) : Vector2{};
    contactInfo_.push_back({key, point, normal});
  }
  began_.clear();
  ended_.clear();
  contacts_.Update(found_, began_, ended_);
  for (const PairTracker::Key& k : began_) {
    const auto info = std::find_if(contactInfo_.begin(), contactInfo_.end(), [&](const ContactInfo& i) { return i.key == k; });
    events_.push_back({EventKind::CollisionEnter, k, 0, info->point, info->normal});
  }
  for (const PairTracker::Ended& e : ended_) events_.push_back({EventKind::CollisionExit, e.key, e.told, {}, {}});
}

// ---- delivery -----------------------------------------------------------------------------

void PhysicsWorld::Deliver() {
  // The two lists trade places, each keeping its storage: what callbacks queue now waits in
  // events_ for the next step.
  deliverBatch_.clear();
  deliverBatch_.swap(events_);
  for (const Event& e : deliverBatch_) {
    const bool trigger = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerExit;
    if (e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit) {
      TellSides(e.kind, e.key, e.told, e.point, e.normal);
      continue;
    }
    // Each side hears the enter only while the pair still stands: a callback of the first side
    // may switch a collider off, and then the second side hears neither enter nor exit.
    PairTracker& tracker = trigger ? triggers_ : contacts_;
    for (const std::uint8_t side : {PairTracker::kToldA, PairTracker::kToldB})
      if (tracker.Announce(e.key, side)) TellSides(e.kind, e.key, side, e.point, e.normal);
  }
}

void PhysicsWorld::TellSides(EventKind kind, const PairTracker::Key& key, std::uint8_t sides, Vector2 point,
                             Vector2 normal) {
  Collider2D* a = FindCollider(key.a);
  Collider2D* b = FindCollider(key.b);
  if (a == nullptr || b == nullptr) return;
  if ((sides & PairTracker::kToldA) != 0) Tell(kind, *a, *b, point, -normal);
  if ((sides & PairTracker::kToldB) != 0) Tell(kind, *b, *a, point, normal);
}

void PhysicsWorld::EndPairs(const Collider2D& collider) {
  // The collider is going now, while it can still be named to the other side: its exits cannot
  // wait for the next step.
  std::vector<PairTracker::Ended> ended;
  triggers_.RemoveAll(collider.id(), ended);
  const std::size_t triggerExits = ended.size();
  contacts_.RemoveAll(collider.id(), ended);
  for (std::size_t i = 0; i < ended.size(); ++i)
    TellSides(i < triggerExits ? EventKind::TriggerExit : EventKind::CollisionExit, ended[i].key, ended[i].told, {},
              {});
}

void PhysicsWorld::Tell(EventKind kind, Collider2D& self, Collider2D& other, Vector2 point, Vector2 normal) {
  GameObject* receivers[2] = {&self.gameObject(), nullptr};
  if (Rigidbody2D* rb = self.attachedRigidbody(); rb != nullptr && &rb->gameObject() != receivers[0])
    receivers[1] = &rb->gameObject();
  Collision2D collision{&other, &self, other.attachedRigidbody(), point, normal};
  for (GameObject* object : receivers) {
    if (object == nullptr) continue;
    // Index loop, checked every time: a callback may add components or switch the object off.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
      if (!object->activeInHierarchy() || object->destroyRequested()) break;
      Component& c = *object->components()[i];
      switch (kind) {
        case EventKind::TriggerEnter:
          c.OnTriggerEnter2D(other);
          break;
        case EventKind::TriggerExit:
          c.OnTriggerExit2D(other);
          break;
        case EventKind::CollisionEnter:
          c.OnCollisionEnter2D(collision);
          break;
        case EventKind::CollisionExit:
          c.OnCollisionExit2D(collision);
          break;
      }
    }
  }
}

// ---- queries ------------------------------------------------------------------------------

void PhysicsWorld::Cast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, bool all,
                        std::vector<RaycastHit2D>& hits) {
  SyncTransforms();
  const float length = direction.Magnitude();
  if (length < 1e-6f || !(distance >= 0.0f)) return;
  const Vector2 unit = direction / length;
  const float range = std::min(distance, kMaxRayLength);
  auto accepts = [&](b2Fixture* f) { return mask.Contains(ColliderOf(f)->gameObject().layer()); };

  // Box2D's ray passes out of a shape it starts in without a hit; a ray that starts inside a
  // shape has met it at once.
  const b2Vec2 p = ToB2(origin);
  Query(world_, b2AABB{p, p}, [&](b2Fixture* f) {
    if (accepts(f) && f->TestPoint(p)) hits.push_back({ColliderOf(f), origin, -unit, 0.0f, 0.0f});
    return true;
  });
  if (range <= 0.0f) return;
  RayAdapter ray([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
    if (!accepts(f)) return -1.0f;
    hits.push_back({ColliderOf(f), FromB2(point), FromB2(normal), fraction * range, fraction});
    return all ? 1.0f : fraction;
  });
  world_.RayCast(&ray, p, ToB2(origin + unit * range));

  // Nearest first, one hit per collider (a split polygon or an edge line has several fixtures).
  // The order is total (distance, then collider), so an unstable sort gives the same result
  // without the temporary buffer a stable one takes; the lists are reused for the same reason.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->id().index < y.collider->id().index;
  });
  seen_.clear();
  std::erase_if(hits, [&](const RaycastHit2D& h) {
    if (std::find(seen_.begin(), seen_.end(), h.collider) != seen_.end()) return true;
    seen_.push_back(h.collider);
    return false;
  });
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  castHits_.clear();
  Cast(origin, direction, distance, mask, false, castHits_);
  if (castHits_.empty()) return std::nullopt;
  return castHits_.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  std::vector<RaycastHit2D> hits;
  Cast(origin, direction, distance, mask, true, hits);
  return hits;
}

void PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                              std::vector<RaycastHit2D>& hits) {
  hits.clear();
  Cast(origin, direction, distance, mask, true, hits);
}

void PhysicsWorld::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
  const PairTracker::Key key = PairTracker::Key::Of(a.id(), b.id());
  if (ignore) {
    ignored_.insert(key);
  } else {
    ignored_.erase(key);
  }
  // Box2D asks the filter again only for contacts flagged by a refilter.
  for (const Collider2D* c : {&a, &b})
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
  return ignored_.contains(PairTracker::Key::Of(a.id(), b.id()));
}

}  // namespace engine
