#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio_tables.hpp"
#include "core/singleton.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class AudioBackend;
}

namespace game {

// Music and sound effects by name. Each name stands for a list of clips (content/audio/tables.json)
// and one of them, picked at random, plays. Music is one track at a time, faded across; a sound
// asked for again within 0.02 s of real time is dropped, so a volley of hits does not stack up.
// "Music Volume" and "SFX Volume" in the device store switch them off (0) and on (1).
class AudioManager : public Singleton<AudioManager> {
 public:
  using MusicTrack = AudioTables::Entry;
  using Sound = AudioTables::Entry;

  // Length of the repeat guard's window, in real seconds.
  static constexpr float mixBufferClearDelay = 0.02f;
  // How many requests requestedSounds() keeps.
  static constexpr std::size_t kRequestHistory = 32;

  // Where the clips play (not owned; null: nowhere). Installed once by the start-up.
  static void SetBackend(engine::AudioBackend* backend) { backendSlot() = backend; }
  static engine::AudioBackend* backend() { return backendSlot(); }

  // Takes the tables of the installed content and puts the stored volumes on the players.
  void Awake() override;
  // Advances the repeat guard's window by the frame's real time.
  void Update() override;

  // The backend has just been given clips: a track asked for before its clip existed starts now.
  void OnClipsLoaded();

  // "Music Volume" (1 when never set); the setter only stores it.
  float musicVolume() const;
  void SetMusicVolume(float v);
  // "SFX Volume" (1 when never set); the setter only stores it.
  float soundVolume() const;
  void SetSoundVolume(float v);

  // Fades over to one of the clips of the music `musicName`; the same name again is ignored.
  void PlayMusic(std::string_view musicName);
  // Plays one of the clips of the sound `clip` once, unless it played within the guard's window
  // or the effects are switched off.
  void PlaySound(std::string_view clip);
  // The first table entry called exactly `name`, or null.
  const MusicTrack* GetMusicByName(std::string_view name) const;
  const Sound* GetSoundByName(std::string_view fullName) const;
  // Stores `v` as the music volume and puts it on the music player.
  void ChangeMusicVolume(float v);
  // Stores `v` as the effects volume and puts it on the effects player.
  void ChangeSFXVolume(float v);
  // Moves the music player's volume towards `v` at 3 a second of real time and stores `v` when
  // there; nothing when the music is switched off.
  void ChangeMusicVolumeTo(float v);

  // The music last asked for; empty before any.
  const std::string& currentMusic() const { return currentMusic_; }
  // The clip on the music player; empty while none is.
  const std::string& musicClip() const { return musicClip_; }
  // The music player's volume now.
  float musicPlayerVolume() const { return musicPlayerVolume_; }
  // The sound names asked for, played or not, oldest first (the last kRequestHistory).
  std::vector<std::string> requestedSounds() const;
  // Names played in the guard's current window.
  std::size_t mixBufferSize() const { return mixBufferCount_; }

  std::vector<MusicTrack> musics;
  std::vector<Sound> sounds;

 private:
  static engine::AudioBackend*& backendSlot() {
    static engine::AudioBackend* slot = nullptr;
    return slot;
  }
  engine::Routine Fade(std::string clip);
  engine::Routine MoveMusicVolume(float target);
  void SetMusicPlayerVolume(float v);
  void Remember(std::string_view name);
  const std::string& Pick(const std::vector<std::string>& clips);

  std::string currentMusic_;
  std::string musicClip_;
  float musicPlayerVolume_ = 1.0f;
  float sfxPlayerVolume_ = 1.0f;
  // Indices into `sounds` of the names played in the window; sized to the table at Awake.
  std::vector<std::uint16_t> mixBuffer_;
  std::size_t mixBufferCount_ = 0;
  float windowTimer_ = 0.0f;
  std::array<std::string, kRequestHistory> requests_;
  std::size_t requestCount_ = 0;
  std::minstd_rand pick_;
};

}  // namespace game
