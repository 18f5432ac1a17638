#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/graphic.hpp"

namespace engine {

// A burst of small vector shapes (blood drops, dust puffs, sparks, sparkles). Play() starts a
// timeline of `duration` seconds on which each burst emits its count of particles at its time
// from the object's world position, flying within a cone around the object's up axis. Particles
// live in world space: they fall under gravity, grow or shrink by the size keys and take the
// start colour times the colour keys over their life. The system plays until the timeline is over
// and every particle has died. Storage for `maxParticles` is made when the settings are given, so
// a warm system allocates nothing per frame; bursts beyond the budget are cut.
class ParticleSystem : public Graphic {
 public:
  // How one particle is drawn.
  enum class Shape : std::uint8_t {
    Disc,    // a small filled circle
    Square,  // a square turned by a random angle
    Streak,  // a line along its velocity, fading to its tail
  };
  // `count` particles emitted `time` seconds after Play.
  struct Burst {
    float time = 0.0f;
    int count = 0;
  };
  // Colour multiplier at `time` (0 birth .. 1 death); keys in increasing time.
  struct ColorKey {
    float time = 0.0f;
    Color color = Color::White();
  };
  // Size multiplier at `time` (0 birth .. 1 death); keys in increasing time.
  struct SizeKey {
    float time = 0.0f;
    float size = 1.0f;
  };
  struct Settings {
    float duration = 0.5f;  // length of the emission timeline, seconds
    std::vector<Burst> bursts{{0.0f, 10}};
    float lifetimeMin = 0.5f;  // seconds
    float lifetimeMax = 0.5f;
    float speedMin = 1.0f;  // world units per second
    float speedMax = 1.0f;
    float spread = 360.0f;  // full cone angle in degrees around the up axis
    float gravity = 0.0f;   // downward acceleration, world units per second squared
    float drag = 0.0f;      // share of the velocity lost per second (0 keeps it)
    float sizeMin = 0.1f;   // start size (diameter, side or streak width), world units
    float sizeMax = 0.1f;
    float streakLength = 0.05f;           // Streak: seconds of travel the line covers
    std::vector<SizeKey> sizeOverLife;    // empty: constant
    std::vector<ColorKey> colorOverLife;  // empty: white (the start colour unchanged)
    Color startColor = Color::White();
    Shape shape = Shape::Disc;
    int maxParticles = 64;     // the budget
    bool useRealTime = false;  // true: runs on real time through slow motion and pauses
  };
  // One living particle, in world space.
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0.0f;       // seconds lived
    float lifetime = 1.0f;  // seconds it lives
    float startSize = 0.1f;
    float angle = 0.0f;  // Square: degrees
  };

  ParticleSystem();

  // The settings; setting them stops the system and makes room for the budget.
  const Settings& settings() const { return settings_; }
  void SetSettings(Settings settings);
  // The colour particles start with (the colour keys multiply it); flying particles take it too.
  Color startColor() const { return settings_.startColor; }
  void SetStartColor(Color color) { settings_.startColor = color; }

  // A world height particles never sink below (the ground under the effect): one that reaches
  // it with its lowest edge stops falling and rests there, sliding on with its sideways speed.
  void SetFloor(float worldY) {
    floor_ = worldY;
    hasFloor_ = true;
  }
  // Particles fall as far as they fly (the default).
  void ClearFloor() { hasFloor_ = false; }
  // True with a floor set; `floor()` is its height.
  bool hasFloor() const { return hasFloor_; }
  float floor() const { return floor_; }

  // Starts the timeline from 0, forgetting particles still alive; bursts at time 0 emit now.
  void Play();
  // Ends emission; living particles fly on until they die, unless `clear` removes them now.
  void Stop(bool clear = false);
  // True from Play until the timeline is over and every particle has died.
  bool isPlaying() const { return playing_; }
  // Seconds of the timeline played since Play.
  float time() const { return elapsed_; }

  // Living particles, in emission order until some die.
  std::span<const Particle> particles() const { return {particles_.data(), particles_.size()}; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Size and colour a particle has now (after the over-life keys).
  float SizeOf(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;

  // Advances the particles by this frame's game (or real) time.
  void Update() override;
  void Submit(DrawList& list) override;
  bool WorldBounds(Vector2& min, Vector2& max) const override;

 private:
  void Advance(float dt);
  void Emit(int count);
  void FireBurstsUpTo(float time);
  void Reserve();
  // Lifts `p` onto the floor when its lowest edge is below it.
  void Rest(Particle& p) const;

  Settings settings_;
  std::vector<Particle> particles_;
  std::vector<bool> fired_;  // per burst: emitted since Play
  std::vector<Vertex> vertices_;
  float elapsed_ = 0.0f;
  bool emitting_ = false;
  bool playing_ = false;
  bool hasFloor_ = false;
  float floor_ = 0.0f;
};

}  // namespace engine
