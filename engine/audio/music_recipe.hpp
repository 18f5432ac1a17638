#pragma once

#include <string>
#include <vector>

namespace engine {

// How one music loop is made: a few voices, each a pattern of notes repeated over the bars of the
// loop. Times are steps of the loop's grid (a bar holds `stepsPerBar` of them), gains linear.
struct MusicRecipe {
  enum class Instrument {
    Pluck,   // a plucked string
    Square,  // a square wave that fades slowly while held
    Sine,    // a pure tone held at its level
    Bell,    // a sine and its octave, ringing down
    Kick,    // a drum: a sine falling two octaves onto the note
    Hat,     // a short tick of noise, the note setting the filter
    Snare,   // a longer burst of noise, the note setting the filter
  };

  // One note or chord of a pattern: it starts at `step` and is held for `steps` steps.
  struct Note {
    int step = 0;
    int steps = 1;
    std::vector<float> hertz;  // one frequency per note of the chord
  };

  struct Voice {
    Instrument instrument = Instrument::Sine;
    float gain = 0.2f;
    int patternSteps = 0;     // the pattern's length; it repeats to fill the loop
    std::vector<Note> notes;  // in step order, within the pattern
  };

  std::string name;
  float tempo = 120.0f;  // beats per minute
  int bars = 8;
  int beatsPerBar = 4;
  int stepsPerBar = 8;
  std::vector<Voice> voices;

  // The length of one step in seconds.
  float StepSeconds() const { return 60.0f * static_cast<float>(beatsPerBar) / (tempo * static_cast<float>(stepsPerBar)); }
  // The steps of the whole loop.
  int LoopSteps() const { return bars * stepsPerBar; }
  // The length of the whole loop in seconds.
  float Seconds() const { return StepSeconds() * static_cast<float>(LoopSteps()); }
};

}  // namespace engine
