/*
 * Simulates a pool of short-lived particles and turns the living ones into coloured triangles.
 * Play rewinds the timeline and fires the bursts due at 0; after that, Update hands the frame's
 * time to Advance, which moves the particles, drops the dead and fires bursts that have come due.
 * Floor contact, drawing and bounds all take a particle's size from SizeOf, so they agree while it
 * grows or shrinks. The burst flags are indexed like the bursts in the settings, so the two must
 * change together, as SetSettings does.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/frame_profile.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/shapes.hpp"

namespace engine {

namespace {

// Most particles are a few pixels wide: a hexagon reads as round and keeps a burst cheap. Big
// ones (explosion fire, smoke) would show their corners, so they take more rim points.
constexpr int kSmallDiscSegments = 6;
constexpr int kLargeDiscSegments = 12;
// Compared with half the particle's size, so discs of size 0.16 and up get 12 rim points.
constexpr float kLargeDiscRadius = 0.08f;
// Circles are drawn as a fan over their rim points: n - 2 triangles.
constexpr int kMostDiscVertices = (kLargeDiscSegments - 2) * 3;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Where `t` falls among the keys: the two around it and the share of the way from the first to
// the second. Before the first key and after the last the edge key holds. `keys` is not empty.
template <class Key>
struct KeySpan {
  const Key* from;
  const Key* to;
  float u;
};
// Keys at 0, 0.5 and 1 with t = 0.75 give the last two keys and u = 0.5. Two keys at the same time
// make a step: t exactly there takes the first, anything later starts from the second.
template <class Key>
KeySpan<Key> Sample(const std::vector<Key>& keys, float t) {
  if (t <= keys.front().time) return {&keys.front(), &keys.front(), 0.0f};
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const float span = keys[i].time - keys[i - 1].time;
    return {&keys[i - 1], &keys[i], span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f};
  }
  return {&keys.back(), &keys.back(), 0.0f};
}

Vector2 Rotated(Vector2 v, float degrees) {
  const float c = std::cos(degrees * kDegrees);
  const float s = std::sin(degrees * kDegrees);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

ParticleSystem::ParticleSystem() { Reserve(); }

// The budget is clamped before Reserve casts it to an unsigned size, where -1 would become an
// enormous request.
void ParticleSystem::SetSettings(Settings settings) {
  settings_ = std::move(settings);
  settings_.maxParticles = std::max(0, settings_.maxParticles);
  Stop(true);
  Reserve();
}

// The default budget of 64 reserves 64 * 30 = 1920 vertices, and the burst flags are resized to
// match the new bursts.
void ParticleSystem::Reserve() {
  const auto budget = static_cast<std::size_t>(settings_.maxParticles);
  particles_.reserve(budget);
  fired_.assign(settings_.bursts.size(), false);
  // Streaks and squares take six vertices; large discs the most.
  vertices_.reserve(budget * static_cast<std::size_t>(kMostDiscVertices));
}

void ParticleSystem::Play() {
  particles_.clear();
  std::fill(fired_.begin(), fired_.end(), false);
  elapsed_ = 0.0f;
  emitting_ = true;
  playing_ = true;
  FireBurstsUpTo(0.0f);
}

// With particles still flying and `clear` false, playing_ stays true so that Update keeps moving
// them until they die.
void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  playing_ = !particles_.empty();
}

// The flags make each burst fire once per Play, however often this runs. A long frame that passes
// several burst times fires them all together.
void ParticleSystem::FireBurstsUpTo(float time) {
  for (std::size_t i = 0; i < settings_.bursts.size(); ++i) {
    if (fired_[i] || settings_.bursts[i].time > time) continue;
    fired_[i] = true;
    Emit(settings_.bursts[i].count);
  }
}

void ParticleSystem::Emit(int count) {
  const Vector2 origin = transform().position().xy();
  const Vector2 up = transform().up();
  const auto budget = static_cast<std::size_t>(settings_.maxParticles);
  // Half the cone to either side of up: a spread of 90 gives directions from -45 to 45 degrees.
  const float half = 0.5f * std::clamp(settings_.spread, 0.0f, 360.0f);
  for (int n = 0; n < count && particles_.size() < budget; ++n) {
    Particle p;
    p.position = origin;
    const float speed = Random::Range(settings_.speedMin, settings_.speedMax);
    p.velocity = Rotated(up, Random::Range(-half, half)) * speed;
    // The lower limit keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(Random::Range(settings_.lifetimeMin, settings_.lifetimeMax), 1e-4f);
    p.startSize = Random::Range(settings_.sizeMin, settings_.sizeMax);
    p.angle = Random::Range(0.0f, 90.0f);
    // Needs startSize to be set already, since the resting height depends on the size.
    Rest(p);
    particles_.push_back(p);
  }
}

void ParticleSystem::Advance(float dt) {
  // Without the clamp a long step would reverse the motion: drag 5 over 0.3 s gives 1 - 1.5 =
  // -0.5.
  const float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= settings_.gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    Rest(p);
  }
  // Order does not matter for drawing tiny shapes of one layer, so the dead are swapped out.
  for (std::size_t i = 0; i < particles_.size();) {
    // The index stays put after a removal, because the particle moved into the slot has not been
    // checked yet.
    if (particles_[i].age >= particles_[i].lifetime) {
      particles_[i] = particles_.back();
      particles_.pop_back();
    } else {
      ++i;
    }
  }
  // Runs after the dead are removed, so their places in the budget are free again, and new
  // particles are first moved on the next step. Bursts fire before the duration check, so one
  // timed exactly at the end still goes off.
  if (emitting_) {
    elapsed_ += dt;
    FireBurstsUpTo(elapsed_);
    if (elapsed_ >= settings_.duration) emitting_ = false;
  }
  playing_ = emitting_ || !particles_.empty();
}

// The height is for the centre: size 0.2 on a floor at 0 rests at 0.1. A growing particle is
// lifted as it grows, and upward speed is kept.
void ParticleSystem::Rest(Particle& p) const {
  if (!hasFloor_) return;
  const float lowest = floor_ + 0.5f * SizeOf(p);
  if (p.position.y >= lowest) return;
  p.position.y = lowest;
  p.velocity.y = std::max(p.velocity.y, 0.0f);
}

void ParticleSystem::Update() {
  const FrameSectionScope measured(FrameSection::Particles);
  if (!playing_) return;
  Advance(settings_.useRealTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  if (settings_.sizeOverLife.empty()) return particle.startSize;
  const auto k = Sample(settings_.sizeOverLife, particle.age / particle.lifetime);
  return particle.startSize * (k.from->size + (k.to->size - k.from->size) * k.u);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  if (settings_.colorOverLife.empty()) return settings_.startColor;
  const auto k = Sample(settings_.colorOverLife, particle.age / particle.lifetime);
  return Color::Multiply(settings_.startColor, Color::Lerp(k.from->color, k.to->color, k.u));
}

void ParticleSystem::Submit(DrawList& list) {
  if (particles_.empty()) return;
  vertices_.clear();
  for (const Particle& p : particles_) {
    const float size = SizeOf(p);
    const Color color = ColorOf(p);
    // Written as negated comparisons so that NaN is skipped too.
    if (!(size > 0.0f) || !(color.a > 0.0f)) continue;
    switch (settings_.shape) {
      case Shape::Disc:
        Shapes::Circle(vertices_, p.position, 0.5f * size, color, Affine2::Identity(),
                       0.5f * size < kLargeDiscRadius ? kSmallDiscSegments : kLargeDiscSegments);
        break;
      case Shape::Square: {
        // Half-side vectors turned by the particle's angle; the corners are the centre plus or
        // minus each, and both triangles share the c0 to c2 diagonal.
        const Vector2 a = Rotated({0.5f * size, 0.0f}, p.angle);
        const Vector2 b = Rotated({0.0f, 0.5f * size}, p.angle);
        const Vertex c0{p.position - a - b, color};
        const Vertex c1{p.position + a - b, color};
        const Vertex c2{p.position + a + b, color};
        const Vertex c3{p.position - a + b, color};
        vertices_.insert(vertices_.end(), {c0, c1, c2, c0, c2, c3});
        break;
      }
      case Shape::Streak: {
        const Vector2 tail = p.position - p.velocity * settings_.streakLength;
        Shapes::Line(vertices_, tail, p.position, {size, size, color.WithAlpha(0.0f), color});
        break;
      }
    }
  }
  if (!vertices_.empty()) list.AddTriangles(DrawSpace::World, sortingLayer(), sortingOrder(), vertices_);
}

// A streak is padded by its full length on every side, whichever way it points. With no particles
// the outputs are left untouched.
bool ParticleSystem::WorldBounds(Vector2& min, Vector2& max) const {
  if (particles_.empty()) return false;
  min = max = particles_.front().position;
  for (const Particle& p : particles_) {
    const float r =
        0.5f * SizeOf(p) +
        (settings_.shape == Shape::Streak ? std::sqrt(p.velocity.SqrMagnitude()) * settings_.streakLength : 0.0f);
    min = {std::min(min.x, p.position.x - r), std::min(min.y, p.position.y - r)};
    max = {std::max(max.x, p.position.x + r), std::max(max.y, p.position.y + r)};
  }
  return true;
}

}  // namespace engine
