/*
 * Puts the recording null backend and the SDL_mixer backend through the same calls: load a clip,
 * play it by name, then change or stop the music. The null tests read back the list of recorded
 * plays. The SDL tests pick a driver through the environment before opening the backend, so they
 * need no sound hardware, and the fixture restores the variable after each test.
 */
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/clip_synth.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/audio/sdl_mixer_backend.hpp"
#include "engine/platform/log_capture.hpp"

namespace engine {
namespace {

// A clip of 50 ms with the layer's other settings at their defaults; most tests here care only
// about its name.
AudioClip Blip(const std::string& name) {
  SoundRecipe::Layer layer;
  layer.length = 0.05f;
  return ClipSynth(22050).Render(SoundRecipe{name, {layer}});
}

TEST(NullAudioBackend, RecordsNameTimeAndVolumeOfLoadedClipsOnly) {
  double now = 1.5;
  // The clock captures now by reference, so changing the variable between plays moves the recorded
  // time from 1.5 to 2.0.
  NullAudioBackend backend([&] { return now; });
  backend.Load(Blip("coin"));
  EXPECT_TRUE(backend.Play("coin", 0.25f));
  now = 2.0;
  EXPECT_TRUE(backend.Play("coin", 1.0f));
  // A name that was never loaded is refused and leaves no record, hence two plays below and not
  // three.
  EXPECT_FALSE(backend.Play("thunder", 1.0f));
  ASSERT_EQ(backend.played().size(), 2u);
  EXPECT_EQ(backend.played()[0].name, "coin");
  EXPECT_DOUBLE_EQ(backend.played()[0].time, 1.5);
  EXPECT_FLOAT_EQ(backend.played()[0].volume, 0.25f);
  EXPECT_DOUBLE_EQ(backend.played()[1].time, 2.0);
}

TEST(NullAudioBackend, MusicReplacesMusicAndIsRecordedApartFromOneShots) {
  NullAudioBackend backend;
  backend.Load(Blip("menu_loop"));
  backend.Load(Blip("level_loop"));
  EXPECT_TRUE(backend.PlayMusic("menu_loop", 0.3f));
  // A refused loop must not stop the one already playing.
  EXPECT_FALSE(backend.PlayMusic("no_loop", 1.0f));
  EXPECT_EQ(backend.music(), "menu_loop");
  backend.SetMusicVolume(0.7f);
  EXPECT_FLOAT_EQ(backend.musicVolume(), 0.7f);
  EXPECT_TRUE(backend.PlayMusic("level_loop", 0.1f));
  EXPECT_EQ(backend.music(), "level_loop");
  // StopAll leaves the music alone; only StopMusic clears its name.
  backend.StopAll();
  EXPECT_EQ(backend.music(), "level_loop");
  backend.StopMusic();
  EXPECT_EQ(backend.music(), "");
  // The two loops that started are the only records: the refused one and the volume change add
  // none.
  ASSERT_EQ(backend.played().size(), 2u);
  EXPECT_TRUE(backend.played()[0].music);
  EXPECT_FLOAT_EQ(backend.played()[1].volume, 0.1f);
}

// A run that writes no sound log keeps no record of its plays, which would grow with every sound.
TEST(NullAudioBackend, PlaysNotKeptAreStillPlayedAndMusicFollowed) {
  NullAudioBackend backend;
  backend.Load(Blip("coin"));
  backend.Load(Blip("menu_loop"));
  backend.KeepPlays(false);
  EXPECT_TRUE(backend.Play("coin", 1.0f));
  EXPECT_FALSE(backend.Play("thunder", 1.0f));
  EXPECT_TRUE(backend.PlayMusic("menu_loop", 0.3f));
  EXPECT_EQ(backend.music(), "menu_loop");
  EXPECT_TRUE(backend.played().empty());
  // Plays made while recording was off are not added afterwards, so the list holds just the next
  // one.
  backend.KeepPlays(true);
  EXPECT_TRUE(backend.Play("coin", 0.5f));
  ASSERT_EQ(backend.played().size(), 1u);
  EXPECT_FLOAT_EQ(backend.played()[0].volume, 0.5f);
}

// Sets SDL's audio driver for one test and puts the old one back.
class AudioDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate the pointer getenv returned.
    // hadOld_ keeps a variable that was unset apart from one set to an empty string, which old_
    // alone could not.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    if (old) old_ = old;
    hadOld_ = old != nullptr;
  }
  void TearDown() override {
    if (hadOld_) {
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  static int SilentLines(const LogCapture& log) {
    int count = 0;
    // The comparison is a bool, so each matching line adds 1 and the others 0.
    for (const LogCapture::Line& line : log.Lines()) count += line.text.find("no audio device") != std::string::npos;
    return count;
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

TEST_F(AudioDriver, DummyDeviceOpensAndPlaysLoadedClips) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  LogCapture log;
  const std::unique_ptr<AudioBackend> backend = SdlMixerBackend::OpenOrSilent(44100);
  // OpenOrSilent may return either backend. Without this check the test could pass on the silent
  // one.
  ASSERT_NE(dynamic_cast<SdlMixerBackend*>(backend.get()), nullptr);
  EXPECT_EQ(SilentLines(log), 0);
  backend->Load(Blip("click"));
  EXPECT_TRUE(backend->Play("click", 0.5f));
  EXPECT_FALSE(backend->Play("thunder", 0.5f));
  backend->StopAll();
}

TEST_F(AudioDriver, MusicKeepsItsVoiceThroughABusyFightAndStopAll) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::unique_ptr<AudioBackend> backend = SdlMixerBackend::OpenOrSilent(44100);
  ASSERT_NE(dynamic_cast<SdlMixerBackend*>(backend.get()), nullptr);
  SoundRecipe::Layer longLayer;
  // Two seconds outlast the starting loop below, so no shot ends and frees its voice during the
  // count.
  longLayer.length = 2.0f;
  backend->Load(ClipSynth(22050).Render(SoundRecipe{"loop", {longLayer}}));
  backend->Load(ClipSynth(22050).Render(SoundRecipe{"shot", {longLayer}}));
  ASSERT_TRUE(backend->PlayMusic("loop", 0.5f));
  EXPECT_FALSE(backend->PlayMusic("missing", 0.5f));
  int started = 0;
  for (int i = 0; i < SdlMixerBackend::kVoices + 8; ++i) started += backend->Play("shot", 1.0f) ? 1 : 0;
  // Eight more shots are asked for than there are voices, and the music holds one voice, so the
  // last nine must be refused.
  EXPECT_EQ(started, SdlMixerBackend::kVoices - 1);
  EXPECT_EQ(Mix_Playing(SdlMixerBackend::kMusicVoice), 1);
  backend->SetMusicVolume(0.5f);
  // A volume of -1 makes Mix_Volume report the channel's level without changing it.
  EXPECT_EQ(Mix_Volume(SdlMixerBackend::kMusicVoice, -1),
            static_cast<int>(std::lround(0.5f * SdlMixerBackend::kMusicHeadroom * MIX_MAX_VOLUME)));
  backend->StopAll();
  EXPECT_EQ(Mix_Playing(SdlMixerBackend::kMusicVoice), 1);
  // Channel -1 counts all playing channels: the one left is the music's.
  EXPECT_EQ(Mix_Playing(-1), 1);
  backend->StopMusic();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDriver, ImpossibleDriverFallsBackToSilenceWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  // The capture has to exist before the backend opens, or the fallback's line would be missed.
  LogCapture log;
  const std::unique_ptr<AudioBackend> backend = SdlMixerBackend::OpenOrSilent(44100);
  ASSERT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
  EXPECT_EQ(SilentLines(log), 1);
  backend->Load(Blip("click"));
  // The fallback accepts loaded clips like a real device, so callers need no separate path for
  // silence.
  EXPECT_TRUE(backend->Play("click", 0.5f));
}

}  // namespace
}  // namespace engine
