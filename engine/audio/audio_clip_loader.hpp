#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/music_recipe.hpp"
#include "engine/audio/sound_recipe.hpp"

namespace engine {

// Synthesises every clip the content folder describes (the sound effects and the music loops)
// on a worker thread of its own, so the frame loop never waits on it. The main thread polls
// for the finished clips and loads them into its AudioBackend itself: the worker only
// computes samples and never calls the sound device.
class AudioClipLoader {
 public:
  // The files read, relative to the content folder.
  static constexpr const char* kSoundsFile = "audio/sounds.json";
  static constexpr const char* kMusicFile = "audio/music.json";

  // The recipes of a content folder, as read for synthesis.
  struct Recipes {
    std::vector<SoundRecipe> sounds;
    std::vector<MusicRecipe> music;
  };

  // What the worker made: every clip whose recipe read without a fault, effects first, and the
  // faults as "file: field: what is wrong" lines.
  struct Result {
    std::vector<AudioClip> clips;
    std::vector<std::string> faults;
  };

  // Reads both files of `contentDir` (named in faults by that path), appending faults to
  // `faults`; a music loop named like a sound effect is a fault and left out, since both are played
  // by name.
  static Recipes ReadRecipes(const std::filesystem::path& contentDir, std::vector<std::string>& faults);

  // Starts the worker on the content folder `contentDir`, rendering at `sampleRate`.
  AudioClipLoader(std::filesystem::path contentDir, int sampleRate);
  // Asks the worker to stop after the clip it is rendering and waits for it; safe whether or
  // not the result was ever taken.
  ~AudioClipLoader();
  AudioClipLoader(const AudioClipLoader&) = delete;
  AudioClipLoader& operator=(const AudioClipLoader&) = delete;

  // True once the worker has finished (whether or not its result was taken). Never blocks.
  bool IsFinished() const;
  // The result, handed over once: nullopt while the worker runs and after it was taken. Never
  // blocks.
  std::optional<Result> Poll();
  // Blocks until the worker has finished; Poll then hands the result over.
  void Wait();

 private:
  void Work(std::filesystem::path contentDir, int sampleRate);
  bool StopAsked() const;

  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  bool finished_ = false;  // guarded by mutex_
  bool taken_ = false;     // guarded by mutex_
  bool stop_ = false;      // guarded by mutex_
  Result result_;          // guarded by mutex_; written once, when finished_ becomes true
  std::thread worker_;  // last: started once everything it touches exists
};

}  // namespace engine
