/*
 * Checks the loader that turns the sound and music recipes of a content folder into clips on a
 * worker thread. Wait blocks until the work is done, so the first Poll after it holds the result;
 * without Wait, the caller polls until one appears. The result carries both the clips and the
 * fault lines, and is given out once. The first tests use the shipped content, while the fault
 * tests write small recipe files into a temporary folder.
 */
#include "engine/audio/audio_clip_loader.hpp"

#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/null_audio_backend.hpp"
#include "engine/platform/temp_dir.hpp"

namespace engine {
namespace {

constexpr int kLoaderRate = 22050;
const std::string kContent = SLOWSHOT_TEST_CONTENT_DIR;

// Collects the names in a set, so comparisons ignore the order of the clips and do not notice a
// name that comes twice.
std::set<std::string> Names(const std::vector<AudioClip>& clips) {
  std::set<std::string> names;
  for (const AudioClip& clip : clips) names.insert(clip.name());
  return names;
}

TEST(AudioClipLoader, WaitThenPollHandsOverEveryShippedClipOnce) {
  AudioClipLoader loader(kContent, kLoaderRate);
  loader.Wait();
  EXPECT_TRUE(loader.IsFinished());
  std::optional<AudioClipLoader::Result> result = loader.Poll();
  ASSERT_TRUE(result.has_value());
  // The streamed message is evaluated only when the check fails, that is when faults has a first
  // element; front() on an empty vector would be undefined.
  EXPECT_TRUE(result->faults.empty()) << result->faults.front();
  // Every recipe of both files comes back as a clip, the three music loops among them.
  std::vector<std::string> faults;
  // The recipes are read again here, apart from the loader, so the expected names follow the
  // content files and need no list in the test.
  const AudioClipLoader::Recipes recipes = AudioClipLoader::ReadRecipes(kContent, faults);
  std::set<std::string> expected;
  for (const SoundRecipe& sound : recipes.sounds) expected.insert(sound.name);
  for (const MusicRecipe& music : recipes.music) expected.insert(music.name);
  EXPECT_EQ(Names(result->clips), expected);
  for (const char* loop : {"music_menu", "music_level", "music_boss"}) EXPECT_EQ(expected.count(loop), 1u) << loop;
  for (const AudioClip& clip : result->clips) {
    EXPECT_EQ(clip.sampleRate(), kLoaderRate) << clip.name();
    EXPECT_FALSE(clip.samples().empty()) << clip.name();
  }
  EXPECT_FALSE(loader.Poll().has_value()) << "the clips are handed over once";
  // Taking the result does not reset the loader: it stays finished, although Poll has nothing more
  // to give.
  EXPECT_TRUE(loader.IsFinished());
}

TEST(AudioClipLoader, MainThreadPollsUntilDoneAndLoadsTheClipsItself) {
  AudioClipLoader loader(kContent, kLoaderRate);
  NullAudioBackend backend;
  std::optional<AudioClipLoader::Result> result;
  // The game's frame loop: poll once a frame, draw, and carry on.
  while (!(result = loader.Poll())) std::this_thread::yield();
  for (const AudioClip& clip : result->clips) backend.Load(clip);
  EXPECT_TRUE(backend.IsLoaded("music_level"));
  EXPECT_TRUE(backend.IsLoaded("gun_shot"));
  EXPECT_TRUE(backend.PlayMusic("music_boss", 0.5f));
}

TEST(AudioClipLoader, SameContentGivesTheSameSamples) {
  AudioClipLoader first(kContent, kLoaderRate);
  AudioClipLoader second(kContent, kLoaderRate);
  first.Wait();
  second.Wait();
  // Dereferencing is allowed only because Wait has returned and nothing has polled before.
  const AudioClipLoader::Result a = *first.Poll();
  const AudioClipLoader::Result b = *second.Poll();
  ASSERT_EQ(a.clips.size(), b.clips.size());
  // Compared index by index, so the order of the clips must repeat too, and the samples must be
  // equal to the last bit.
  for (std::size_t i = 0; i < a.clips.size(); ++i) {
    EXPECT_EQ(a.clips[i].name(), b.clips[i].name());
    EXPECT_EQ(a.clips[i].samples(), b.clips[i].samples()) << a.clips[i].name();
  }
}

TEST(AudioClipLoader, DestroyedWithoutEverBeingPolledJoinsItsWorker) {
  // A thread left unjoined ends the program; one racing on the loader after it is gone shows
  // under the sanitizers. Destroyed at once, part-way and after finishing:
  { AudioClipLoader loader(kContent, kLoaderRate); }
  {
    AudioClipLoader loader(kContent, kLoaderRate);
    // Gives the worker a chance to get going before the destructor runs.
    std::this_thread::yield();
  }
  {
    AudioClipLoader loader(kContent, kLoaderRate);
    loader.Wait();
    EXPECT_TRUE(loader.IsFinished());
  }
}

class AudioClipLoaderFaults : public ::testing::Test {
 protected:
  test::TempDir content;
  // A whole layer object, while loop below holds only fields without braces, so that each test can
  // put a name in front of it.
  const std::string blip = R"({"kind": "blip", "length": 0.05, "gain": 0.5, "frequency": 440})";
  const std::string loop = R"("tempo": 120, "bars": 1, "voices": [{"instrument": "sine", "gain": 0.2, "pattern": "A4 . . ."}])";
};

TEST_F(AudioClipLoaderFaults, FaultyRecipesAreLinesAndTheRestIsMade) {
  // "good" is valid; "bad" names an unknown kind in its first layer.
  content.Write("audio/sounds.json", R"({"sounds": [{"name": "good", "layers": [)" + blip +
                                         R"(]}, {"name": "bad", "layers": [{"kind": "flute", "length": 0.05, "gain": 0.5, "frequency": 440}]}]})");
  // "tune" is valid, "good" repeats the name of a sound that was kept, and "slow" has a negative
  // tempo.
  content.Write("audio/music.json", R"({"music": [{"name": "tune", )" + loop + R"(}, {"name": "good", )" + loop +
                                        R"(}, {"name": "slow", "tempo": -5, "bars": 1, "voices": []}]})");
  AudioClipLoader loader(content.Path(), kLoaderRate);
  loader.Wait();
  const AudioClipLoader::Result result = *loader.Poll();
  // The "good" that survives is the sound effect: in a clash of names the music is the one left
  // out.
  EXPECT_EQ(Names(result.clips), (std::set<std::string>{"good", "tune"}));
  const std::string sounds = (content.Path() / "audio/sounds.json").string();
  const std::string music = (content.Path() / "audio/music.json").string();
  // One line per faulty recipe, sounds before music, each in file order.
  ASSERT_EQ(result.faults.size(), 3u) << ::testing::PrintToString(result.faults);
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the wording free.
  EXPECT_EQ(result.faults[0].rfind(sounds + ": sounds[1].layers[0].kind:", 0), 0u) << result.faults[0];
  EXPECT_EQ(result.faults[1], music + ": music[1].name: \"good\" is already the name of a sound effect");
  EXPECT_EQ(result.faults[2].rfind(music + ": music[2].tempo:", 0), 0u) << result.faults[2];
}

TEST_F(AudioClipLoaderFaults, MissingFilesAreOneLineEach) {
  AudioClipLoader loader(content.Path(), kLoaderRate);
  loader.Wait();
  const AudioClipLoader::Result result = *loader.Poll();
  // With neither file there, the loader still finishes and returns a result, which holds only
  // faults.
  EXPECT_TRUE(result.clips.empty());
  ASSERT_EQ(result.faults.size(), 2u) << ::testing::PrintToString(result.faults);
  EXPECT_NE(result.faults[0].find("sounds.json"), std::string::npos);
  EXPECT_NE(result.faults[1].find("music.json"), std::string::npos);
}

}  // namespace
}  // namespace engine
