/*
 * Checks how play requests and volume changes reach the audio backend, and how the audio tables
 * are read from JSON. In the first group a request goes to the audio manager, which looks the name
 * up in the installed tables, and the backend records the clips it is told to play. Frames have a
 * fixed length, so a frame count stands for an exact stretch of time in the fades and the repeat
 * window. Volumes also pass through the device store, which the fixture empties around each test.
 * The second group runs no frames: it loads the shipped tables, or changes one member of a
 * complete table and compares the fault text.
 */
#include "core/audio_manager.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/clip_synth.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/device_store.hpp"
#include "src/core/installed_content.hpp"

namespace game {
namespace {

// A headless engine at `frameTime` per frame, a recording backend, and small tables: "Enemy_Hit"
// with two clips, "Get_Coin" with one, "Empty" with none, three music tracks.
class AudioManagerTest : public ::testing::Test {
 protected:
  // Store, tables, clips and backend are all in place before a manager is asked for; the first
  // Audio() call does that.
  explicit AudioManagerTest(double frameTime = 1.0 / 60.0) : engine(Settings(frameTime)) {
    engine::DeviceStore::Get().DeleteAll();
    for (const char* clip : {"hit_a", "hit_b", "coin", "menu", "level", "boss"}) {
      SoundRecipeLayerClip(clip);
    }
    content.registry.audio.sounds = {{"Enemy_Hit", {"hit_a", "hit_b"}}, {"Get_Coin", {"coin"}}, {"Empty", {}}};
    content.registry.audio.musics = {{"Nhac_Menu", {"menu"}}, {"Nhac_Nen", {"level"}}, {"Nhac_Boss", {"boss"}}};
    AudioManager::SetBackend(&backend);
  }
  ~AudioManagerTest() override {
    // The backend is a member and ends with the fixture, so the pointer given to the static setter
    // is taken back while the object still exists.
    AudioManager::SetBackend(nullptr);
    engine::DeviceStore::Get().DeleteAll();
  }

  static engine::EngineSettings Settings(double frameTime) {
    engine::EngineSettings s;
    s.fixedFrameTime = true;
    s.frameTime = frameTime;
    s.seed = 11;
    return s;
  }
  void SoundRecipeLayerClip(const std::string& name) {
    engine::SoundRecipe::Layer layer;
    layer.length = 0.01f;
    backend.Load(engine::ClipSynth(8000).Render(engine::SoundRecipe{name, {layer}}));
  }
  // The first call fetches the manager and runs one frame, so a test can write stored volumes
  // before it. Later calls run no frame, which lets two requests fall into the same frame.
  AudioManager* Audio() {
    if (audio == nullptr) {
      audio = AudioManager::Instance();
      engine.RunFrames(1);
    }
    return audio;
  }
  // Returns clip names, not table names: a request for "Get_Coin" shows up here as "coin". The
  // record holds music and effects together, hence the filter.
  std::vector<std::string> Played(bool music) const {
    std::vector<std::string> names;
    for (const auto& p : backend.played())
      if (p.music == music) names.push_back(p.name);
    return names;
  }
  void Frames(int n) { engine.RunFrames(n); }

  testing_support::InstalledContent content;
  // Declared before the engine, so it is destroyed after it. The lambda reads the clock when
  // called, and takes the unscaled time, which runs on while the time scale is zero.
  engine::NullAudioBackend backend{[] { return engine::Time::unscaledTime(); }};
  engine::Engine engine;
  AudioManager* audio = nullptr;
};

// Two requests for one name, `framesBetween` frames of `frameTime` seconds apart, must give
// `plays` played clips.
struct GuardCase {
  double frameTime;
  int framesBetween;
  std::size_t plays;
};

class AudioGuard : public AudioManagerTest, public ::testing::WithParamInterface<GuardCase> {
 protected:
  // GetParam is static, so it can already be read while the base classes are being constructed.
  AudioGuard() : AudioManagerTest(GetParam().frameTime) {}
};

TEST_P(AudioGuard, ARepeatWithinTheWindowIsDropped) {
  Audio()->PlaySound("Enemy_Hit");
  Frames(GetParam().framesBetween);
  Audio()->PlaySound("Enemy_Hit");
  EXPECT_EQ(Played(false).size(), GetParam().plays);
}

// The last two rows fix the edge: a repeat after 0.017 s is dropped, one after exactly 0.02 s is
// played, so the limit itself lies outside the window.
INSTANTIATE_TEST_SUITE_P(Windows, AudioGuard,
                         ::testing::Values(GuardCase{1.0 / 60.0, 0, 1},  // the same frame
                                           GuardCase{1.0 / 60.0, 1, 1},  // 0.017 s apart
                                           GuardCase{1.0 / 60.0, 3, 2},  // 0.05 s apart
                                           GuardCase{0.02, 1, 2}));      // exactly the window

TEST_F(AudioManagerTest, DifferentNamesShareAFrameAndUnknownOrEmptyNamesPlayNothing) {
  Audio()->PlaySound("Enemy_Hit");
  Audio()->PlaySound("Get_Coin");
  Audio()->PlaySound("Empty");
  Audio()->PlaySound("enemy_hit");  // names are case-sensitive
  Audio()->PlaySound("Thunder");
  // Five requests, two clips: the repeat window is kept per name, so "Get_Coin" is not held back
  // by "Enemy_Hit" in the same frame.
  EXPECT_EQ(Played(false).size(), 2u);
  EXPECT_EQ(Played(false).back(), "coin");
  EXPECT_EQ(Audio()->GetSoundByName("enemy_hit"), nullptr);
  // A request is noted even when it finds no clip, so this list counts what the game asked for and
  // not what was heard.
  EXPECT_EQ(Audio()->requestedSounds().size(), 5u);
}

TEST_F(AudioManagerTest, EffectsSwitchedOffPlayNothingAndDoNotFillTheWindow) {
  Audio()->ChangeSFXVolume(0.0f);
  Audio()->PlaySound("Enemy_Hit");
  EXPECT_TRUE(Played(false).empty());
  // The buffer behind the repeat window must stay empty; an entry left by the silent request would
  // make the next one in this frame count as a repeat.
  EXPECT_EQ(Audio()->mixBufferSize(), 0u);
  Audio()->ChangeSFXVolume(1.0f);
  Audio()->PlaySound("Enemy_Hit");  // the same frame: the silent request left no trace
  ASSERT_EQ(backend.played().size(), 1u);
  EXPECT_FLOAT_EQ(backend.played()[0].volume, 1.0f);
  // The default of -1 can't be mistaken for a stored volume, so reading 1 proves that the change
  // was written to the device.
  EXPECT_FLOAT_EQ(engine::DeviceStore::Get().GetFloat("SFX Volume", -1.0f), 1.0f);
}

TEST_F(AudioManagerTest, TheRandomPickUsesEveryClipAndLeavesTheGameSequenceAlone) {
  // Fetches the manager and runs its first frame before the seed is set, so that only the picks
  // lie between the two seedings.
  Audio();
  engine::Random::InitState(99);
  for (int i = 0; i < 200; ++i) {
    Audio()->PlaySound("Enemy_Hit");
    // Two frames are 0.033 s, beyond the repeat window, so all 200 requests are played.
    Frames(2);
  }
  const std::vector<std::string> played = Played(false);
  ASSERT_EQ(played.size(), 200u);
  const auto a = std::count(played.begin(), played.end(), "hit_a");
  // An even pick between two clips gives about 100 each. The spread is about 7, so the bounds of
  // 60 and 140 leave ample room for chance.
  EXPECT_GT(a, 60);
  EXPECT_LT(a, 140);
  // If a pick had drawn from the game's generator, this value would come from further along the
  // sequence than the first one after seeding with 99.
  const std::uint64_t next = engine::Random::NextBits();
  engine::Random::InitState(99);
  EXPECT_EQ(engine::Random::NextBits(), next);
}

TEST_F(AudioManagerTest, TheFirstTrackRampsInAtOnceToTheStoredVolume) {
  Audio()->PlayMusic("Nhac_Nen");
  Audio()->PlayMusic("Nhac_Nen");  // ignored: the track plays on
  EXPECT_EQ(Played(true), std::vector<std::string>{"level"});  // no fade-out before it
  EXPECT_LT(Audio()->musicPlayerVolume(), 0.1f);
  Frames(10);
  EXPECT_GT(Audio()->musicPlayerVolume(), 0.1f);
  // Ten frames are a sixth of a second: the ramp has left the bottom but is still well below full
  // volume, which it must reach within thirty.
  EXPECT_LE(Audio()->musicPlayerVolume(), 0.3f);
  Frames(20);
  EXPECT_FLOAT_EQ(backend.musicVolume(), 1.0f);
  EXPECT_EQ(backend.music(), "level");
  EXPECT_EQ(Played(true).size(), 1u);
}

TEST_F(AudioManagerTest, ANewTrackFadesTheOldOneOutFirst) {
  Audio()->PlayMusic("Nhac_Menu");
  Frames(30);
  Audio()->PlayMusic("Nhac_Nen");
  EXPECT_EQ(backend.music(), "menu");
  EXPECT_NEAR(backend.musicVolume(), 0.1f, 1e-6f);  // a tenth at once
  // Six frames would be exactly 0.1 s; the seventh gives room for rounding before the new track is
  // expected.
  Frames(7);  // 0.1 s of fade-out
  EXPECT_EQ(backend.music(), "level");
  Frames(30);
  EXPECT_FLOAT_EQ(backend.musicVolume(), 1.0f);
}

TEST_F(AudioManagerTest, AChangeDuringAFadeEndsOnTheLastTrackAtFullVolume) {
  Audio()->PlayMusic("Nhac_Menu");
  Frames(30);
  Audio()->PlayMusic("Nhac_Nen");
  // Three frames are 0.05 s, so the third track is asked for in the middle of the fade-out.
  Frames(3);
  Audio()->PlayMusic("Nhac_Boss");
  float loudest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // Sampled after each frame, because two ramps running at once could overshoot and still end at
    // the right volume.
    loudest = std::max(loudest, backend.musicVolume());
  }
  EXPECT_EQ(Audio()->currentMusic(), "Nhac_Boss");
  EXPECT_EQ(backend.music(), "boss");
  EXPECT_FLOAT_EQ(backend.musicVolume(), 1.0f);
  EXPECT_LE(loudest, 1.0f);
}

TEST_F(AudioManagerTest, AMusicNameWithoutClipsLeavesTheOldTrackPlaying) {
  Audio()->PlayMusic("Nhac_Menu");
  Frames(30);
  Audio()->PlayMusic("Nhac_Cave");
  Frames(30);
  // The name is taken over even though no clip belongs to it. That is why asking for the menu
  // track afterwards counts as a change and plays it a second time.
  EXPECT_EQ(Audio()->currentMusic(), "Nhac_Cave");
  EXPECT_EQ(backend.music(), "menu");
  Audio()->PlayMusic("Nhac_Menu");  // a real change again: the menu track restarts
  Frames(30);
  EXPECT_EQ(Played(true), (std::vector<std::string>{"menu", "menu"}));
}

TEST_F(AudioManagerTest, BothVolumesAtZeroKeepTheMusicSilentAndPlayNoSound) {
  // Written before the first Audio() call, so the manager starts out with both volumes at zero.
  engine::DeviceStore::Get().SetFloat("Music Volume", 0.0f);
  engine::DeviceStore::Get().SetFloat("SFX Volume", 0.0f);
  Audio()->PlayMusic("Nhac_Menu");
  float loudest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    loudest = std::max(loudest, backend.musicVolume());
  }
  Audio()->PlaySound("Get_Coin");
  EXPECT_EQ(loudest, 0.0f);
  EXPECT_TRUE(Played(false).empty());
  Audio()->ChangeMusicVolumeTo(1.0f);  // switched off: no move
  Frames(30);
  EXPECT_EQ(backend.musicVolume(), 0.0f);
}

TEST_F(AudioManagerTest, FadesAndTheWindowRunOnRealTimeWhileTheGameIsPaused) {
  Audio();
  engine::Time::SetTimeScale(0.0f);
  Audio()->PlayMusic("Nhac_Boss");
  Audio()->PlaySound("Get_Coin");
  // Half a second of real time, enough for the whole ramp and for the repeat window to pass,
  // though scaled time stands still.
  Frames(30);
  Audio()->PlaySound("Get_Coin");
  EXPECT_EQ(Played(false).size(), 2u);
  EXPECT_FLOAT_EQ(backend.musicVolume(), 1.0f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioManagerTest, MovingTheMusicVolumeStepsAtThreeASecondAndStoresTheEnd) {
  Audio()->PlayMusic("Nhac_Menu");
  Frames(30);
  Audio()->ChangeMusicVolumeTo(0.0f);
  Frames(10);  // a sixth of a second: half way
  // Ten steps of 3/60 take the volume from 1 to 0.5; the tolerance is a little more than one step
  // of 0.05.
  EXPECT_NEAR(backend.musicVolume(), 0.5f, 0.06f);
  // The stored volume keeps its old value while the move is under way and takes the new one when
  // it ends. The full move needs 20 frames; 22 have run by then.
  EXPECT_FLOAT_EQ(Audio()->musicVolume(), 1.0f);
  Frames(12);
  EXPECT_EQ(backend.musicVolume(), 0.0f);
  EXPECT_EQ(Audio()->musicVolume(), 0.0f);
}

TEST_F(AudioManagerTest, MusicSwitchedOffInTheMiddleOfAnyChangeStaysSilent) {
  struct Case {
    const char* during;
    void (*start)(AudioManager&);
  };
  // The cases share one manager and run in this order. The crossfade picks a track other than the
  // current one, since asking for the same track again would start no fade.
  const Case cases[] = {
      {"the first track's ramp", [](AudioManager& a) { a.PlayMusic("Nhac_Menu"); }},
      {"a crossfade", [](AudioManager& a) { a.PlayMusic(a.currentMusic() == "Nhac_Nen" ? "Nhac_Boss" : "Nhac_Nen"); }},
      {"a volume move", [](AudioManager& a) { a.ChangeMusicVolumeTo(0.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.during);
    Audio()->ChangeMusicVolume(1.0f);
    Frames(40);
    c.start(*Audio());
    // Every change is still under way after 0.05 s: the fade-out takes 0.1 s, and the move from 1
    // to 0.5 takes ten frames.
    Frames(3);
    Audio()->ChangeMusicVolume(0.0f);
    float loudest = 0.0f;
    // A full second outlasts each of the changes, so one that was not stopped would be heard here.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      loudest = std::max(loudest, backend.musicVolume());
    }
    EXPECT_EQ(loudest, 0.0f);
    EXPECT_EQ(Audio()->musicVolume(), 0.0f) << "the switch was overwritten";
    // Switched on again, the music comes back at once at the full volume.
    Audio()->ChangeMusicVolume(1.0f);
    EXPECT_FLOAT_EQ(backend.musicVolume(), 1.0f);
  }
}

TEST(AudioTables, ShippedTablesNameAClipForEverySoundTheGamePlays) {
  testing_support::InstalledContent content;
  content.LoadShipped();
  const AudioTables& tables = content.registry.audio;
  for (std::string_view name : AudioTables::kSoundNames) {
    const auto found = std::find_if(tables.sounds.begin(), tables.sounds.end(), [&](auto& e) { return e.name == name; });
    // An ASSERT, because the next line dereferences the iterator.
    ASSERT_NE(found, tables.sounds.end()) << name;
    EXPECT_FALSE(found->clips.empty()) << name;
  }
  EXPECT_EQ(tables.musics.size(), AudioTables::kMusicNames.size());
}

// A table that reads cleanly, with one member changed (`value` null: removed).
struct TableFault {
  const char* pointer;
  nlohmann::json value;
  const char* fault;
};

// Gives each required name one clip, "m" for music and "s" for sounds. Braces round a single
// string make a JSON array with one element, not a string.
nlohmann::json CompleteTables() {
  nlohmann::json doc = {{"music", nlohmann::json::object()}, {"sounds", nlohmann::json::object()}};
  for (std::string_view name : AudioTables::kMusicNames) doc["music"][std::string(name)] = {"m"};
  for (std::string_view name : AudioTables::kSoundNames) doc["sounds"][std::string(name)] = {"s"};
  return doc;
}

class AudioTablesFaults : public ::testing::TestWithParam<TableFault> {};

TEST_P(AudioTablesFaults, AreOneLineNamingTheField) {
  nlohmann::json doc = CompleteTables();
  const nlohmann::json::json_pointer at(GetParam().pointer);
  // Null stands for removal, so the key is erased from its parent; assigning null would leave the
  // member there with a null value.
  if (GetParam().value.is_null()) {
    doc[at.parent_pointer()].erase(at.back());
  } else {
    // Indexing by pointer creates a member that does not exist yet, which is how "/volume" becomes
    // an unknown field.
    doc[at] = GetParam().value;
  }
  std::vector<std::string> faults;
  // Music clips and sound clips are known separately, so "s" is a fault under music although a
  // sound may use it.
  const AudioTables::KnownClips known{{"m"}, {"s"}};
  EXPECT_FALSE(AudioTables::Parse(doc.dump(), "tables.json", faults, known).has_value());
  // One changed member must give exactly one fault, with no follow-on lines.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0], GetParam().fault);
}

// The baseline for the fault cases: since the unchanged table has no faults, a fault reported
// there comes from the changed member.
TEST(AudioTables, ACompleteTableReadsWithoutFaults) {
  std::vector<std::string> faults;
  const auto tables = AudioTables::Parse(CompleteTables().dump(), "tables.json", faults, {{"m"}, {"s"}});
  ASSERT_TRUE(tables.has_value());
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(tables->sounds.size(), AudioTables::kSoundNames.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioTablesFaults,
    ::testing::Values(TableFault{"/music/Nhac_Boss", nullptr, "tables.json: music.Nhac_Boss: is missing; the game plays it"},
                      TableFault{"/sounds/Get_Coin", nlohmann::json::array(), "tables.json: sounds.Get_Coin: names no clip"},
                      TableFault{"/sounds/Get_Coin", {"nope"}, "tables.json: sounds.Get_Coin[0]: no recipe is called \"nope\""},
                      TableFault{"/music/Nhac_Menu", {"s"}, "tables.json: music.Nhac_Menu[0]: no recipe is called \"s\""},
                      TableFault{"/sounds/Get_Coin", "coin", "tables.json: sounds.Get_Coin: must be an array"},
                      TableFault{"/sounds/Get_Coin", {7}, "tables.json: sounds.Get_Coin[0]: must be a non-empty string"},
                      TableFault{"/volume", 1, "tables.json: volume: unknown field"}));

}  // namespace
}  // namespace game
