#pragma once

#include <string>
#include <vector>

namespace engine {

// How one sound effect is made: layers of simple voices mixed into one clip. Times are seconds,
// frequencies hertz, gains linear (1 is full scale).
struct SoundRecipe {
  enum class Kind {
    Pluck,  // a plucked string: a burst of noise recirculated through a delay tuned to `frequency`
    Noise,  // white noise through a low-pass whose cutoff falls from `frequency` to `frequencyEnd`
    Sweep,  // a sine gliding from `frequency` to `frequencyEnd`
    Bell,   // the sines of `partials`, summed
    Blip,   // a square wave at `frequency`
  };

  struct Layer {
    Kind kind = Kind::Blip;
    float start = 0.0f;   // when the layer begins, from the start of the clip
    float length = 0.1f;  // how long it sounds
    float gain = 0.5f;
    float attack = 0.002f;  // linear rise from silence
    float decay = 0.0f;     // time constant of the exponential fall after the attack; 0 holds the level
    float frequency = 440.0f;
    float frequencyEnd = 440.0f;
    std::vector<float> partials;
  };

  std::string name;
  std::vector<Layer> layers;
};

}  // namespace engine
