/*
 * Reads the sound and music recipes and renders them to clips on a worker thread. The worker
 * gathers everything in a local result and publishes it once under the mutex, after which Poll
 * moves it out to the caller. The stop flag travels the other way, from the destructor to the
 * worker, under the same mutex.
 */
#include "engine/audio/audio_clip_loader.hpp"

#include <exception>
#include <utility>

#include "engine/audio/clip_synth.hpp"
#include "engine/audio/music_recipe_reader.hpp"
#include "engine/audio/music_synth.hpp"
#include "engine/audio/sound_recipe_reader.hpp"

namespace engine {

AudioClipLoader::Recipes AudioClipLoader::ReadRecipes(const std::filesystem::path& contentDir,
                                                      std::vector<std::string>& faults) {
  Recipes recipes;
  recipes.sounds = SoundRecipeReader::Load(contentDir / kSoundsFile, faults);
  // The sounds must be read first, because their names are what the music reader checks its loops
  // against.
  MusicRecipeReader::Names soundNames;
  for (const SoundRecipe& sound : recipes.sounds) soundNames.insert(sound.name);
  recipes.music = MusicRecipeReader::Load(contentDir / kMusicFile, faults, soundNames);
  return recipes;
}

AudioClipLoader::AudioClipLoader(std::filesystem::path contentDir, int sampleRate)
    : worker_(&AudioClipLoader::Work, this, std::move(contentDir), sampleRate) {}

AudioClipLoader::~AudioClipLoader() {
  {
    // The lock is released before the join: the worker needs the mutex to see the flag and to
    // publish, so joining while holding it would deadlock.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (worker_.joinable()) worker_.join();
}

void AudioClipLoader::Work(std::filesystem::path contentDir, int sampleRate) {
  Result made;
  // The worker owns everything it builds until the hand-over below; nothing it touches is
  // shared with the main thread before then.
  try {
    const Recipes recipes = ReadRecipes(contentDir, made.faults);
    const ClipSynth effects(sampleRate);
    for (const SoundRecipe& sound : recipes.sounds) {
      // Looked at between clips only, so a clip under way is completed. The clips made before a
      // stop are still published.
      if (StopAsked()) break;
      made.clips.push_back(effects.Render(sound));
    }
    const MusicSynth music(sampleRate);
    for (const MusicRecipe& loop : recipes.music) {
      if (StopAsked()) break;
      made.clips.push_back(music.Render(loop));
    }
  } catch (const std::exception& e) {
    // Out of memory, most likely: the game plays on with the clips made so far.
    made.faults.push_back((contentDir / "audio").string() + ": synthesis: " + e.what());
  }
  // Reached after a normal end, a stop or a caught exception alike, so Wait wakes in each case.
  // Setting the flag under the same lock as the result means whoever sees finished_ also sees the
  // whole result.
  const std::lock_guard lock(mutex_);
  result_ = std::move(made);
  finished_ = true;
  finishedChanged_.notify_all();
}

bool AudioClipLoader::StopAsked() const {
  const std::lock_guard lock(mutex_);
  return stop_;
}

bool AudioClipLoader::IsFinished() const {
  const std::lock_guard lock(mutex_);
  return finished_;
}

std::optional<AudioClipLoader::Result> AudioClipLoader::Poll() {
  const std::lock_guard lock(mutex_);
  if (!finished_ || taken_) return std::nullopt;
  // Marked before the move, so a second call returns nullopt and not an emptied result.
  taken_ = true;
  return std::move(result_);
}

void AudioClipLoader::Wait() {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping and after each wake-up, so a worker that finished
  // earlier or a spurious wake-up does no harm.
  finishedChanged_.wait(lock, [this] { return finished_; });
}

}  // namespace engine
