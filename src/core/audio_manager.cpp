/*
 * Turns music and sound names into clips through tables copied at Awake, and hands those clips to
 * the installed backend when there is one. The stored volumes live in the device store, while two
 * fields hold what the players use at the moment. Music changes run as coroutines on unscaled
 * time, so they go on while the game is frozen; effects start at once, behind a window of recently
 * played indices that Update empties. Until Awake has filled the tables, a request finds no clip.
 */
#include "core/audio_manager.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/content_registry.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/device_store.hpp"

namespace game {
namespace {

constexpr std::string_view kMusicVolumeKey = "Music Volume";
constexpr std::string_view kSfxVolumeKey = "SFX Volume";
// Room kept in each remembered request, so remembering one does not allocate.
constexpr std::size_t kRequestRoom = 48;

// The first entry wins when a name is listed twice. The pointer leads into `table`, so it holds
// only until that vector changes.
template <class Entry>
const Entry* FirstCalled(const std::vector<Entry>& table, std::string_view name) {
  const auto found = std::find_if(table.begin(), table.end(), [&](const Entry& e) { return e.name == name; });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

void AudioManager::Awake() {
  const AudioTables& tables = ContentRegistry::Get().audio;
  musics = tables.musics;
  sounds = tables.sounds;
  // One slot per sound is enough, because PlaySound enters an index at most once per window.
  mixBuffer_.assign(sounds.size(), 0);
  mixBufferCount_ = 0;
  for (std::string& request : requests_) request.reserve(kRequestRoom);
  // A sound's pick must not move the game's own random sequence, or switching the effects off
  // would change how a seeded run plays.
  pick_.seed(static_cast<std::minstd_rand::result_type>(engine::Random::seed() % 2147483646u + 1u));
  // Writing back the value just read puts the default of 1 into the store on a first run, and sets
  // the player's volume on the way.
  ChangeMusicVolume(musicVolume());
  ChangeSFXVolume(soundVolume());
}

void AudioManager::Update() {
  // The window is shared by all sounds and a play does not restart it. The test comes before the
  // addition: with frames of 0.016 s the timer goes 0.016, 0.032, and the third Update clears the
  // buffer.
  if (windowTimer_ >= mixBufferClearDelay) {
    mixBufferCount_ = 0;
    windowTimer_ = 0.0f;
  }
  windowTimer_ += engine::Time::unscaledDeltaTime();
}

void AudioManager::OnClipsLoaded() {
  engine::AudioBackend* out = backend();
  if (out != nullptr && !musicClip_.empty()) out->PlayMusic(musicClip_, musicPlayerVolume_);
}

float AudioManager::musicVolume() const { return engine::DeviceStore::Get().GetFloat(kMusicVolumeKey, 1.0f); }
void AudioManager::SetMusicVolume(float v) { engine::DeviceStore::Get().SetFloat(kMusicVolumeKey, v); }
float AudioManager::soundVolume() const { return engine::DeviceStore::Get().GetFloat(kSfxVolumeKey, 1.0f); }
void AudioManager::SetSoundVolume(float v) { engine::DeviceStore::Get().SetFloat(kSfxVolumeKey, v); }

const AudioManager::MusicTrack* AudioManager::GetMusicByName(std::string_view name) const {
  return FirstCalled(musics, name);
}

const AudioManager::Sound* AudioManager::GetSoundByName(std::string_view fullName) const {
  return FirstCalled(sounds, fullName);
}

// `clips` must not be empty, or size() - 1 would wrap round to a huge index; both callers check
// this first. A single clip draws nothing from the generator.
const std::string& AudioManager::Pick(const std::vector<std::string>& clips) {
  if (clips.size() == 1) return clips.front();
  std::uniform_int_distribution<std::size_t> index(0, clips.size() - 1);
  return clips[index(pick_)];
}

void AudioManager::Remember(std::string_view name) {
  // requestCount_ counts every request ever made and the remainder picks the slot, so the 33rd
  // request overwrites slot 0.
  std::string& slot = requests_[requestCount_ % kRequestHistory];
  slot.assign(name.substr(0, kRequestRoom));
  ++requestCount_;
}

std::vector<std::string> AudioManager::requestedSounds() const {
  std::vector<std::string> out;
  const std::size_t kept = std::min(requestCount_, kRequestHistory);
  // After 40 requests i runs from 8 to 39, which reads slots 8 to 31 and then 0 to 7: oldest
  // first.
  for (std::size_t i = requestCount_ - kept; i < requestCount_; ++i) out.push_back(requests_[i % kRequestHistory]);
  return out;
}

void AudioManager::PlaySound(std::string_view clip) {
  // Remembered before any test, so unknown, muted and repeated sounds are in the history too.
  Remember(clip);
  const Sound* sound = GetSoundByName(clip);
  if (sound == nullptr || sound->clips.empty() || soundVolume() <= 0.0f) return;
  // The pointer leads into `sounds`, so the subtraction gives the entry's index.
  const auto index = static_cast<std::uint16_t>(sound - sounds.data());
  const auto windowEnd = mixBuffer_.begin() + static_cast<std::ptrdiff_t>(mixBufferCount_);
  if (std::find(mixBuffer_.begin(), windowEnd, index) != windowEnd) return;
  if (mixBufferCount_ < mixBuffer_.size()) mixBuffer_[mixBufferCount_++] = index;
  const std::string& picked = Pick(sound->clips);
  if (spdlog::should_log(spdlog::level::debug)) spdlog::debug("sound {} ({})", sound->name, picked);
  if (engine::AudioBackend* out = backend()) out->Play(picked, sfxPlayerVolume_);
}

void AudioManager::PlayMusic(std::string_view musicName) {
  if (musicName == currentMusic_) return;
  // Set before the lookup, so a name without a clip also counts as current and asking for it again
  // does nothing.
  currentMusic_ = musicName;
  const MusicTrack* track = GetMusicByName(musicName);
  if (track == nullptr || track->clips.empty()) {
    spdlog::debug("music {} has no clip; the old track plays on", currentMusic_);
    return;
  }
  const std::string& picked = Pick(track->clips);
  spdlog::debug("music {} ({})", currentMusic_, picked);
  StartCoroutine(Fade(picked));
}

void AudioManager::SetMusicPlayerVolume(float v) {
  musicPlayerVolume_ = v;
  if (engine::AudioBackend* out = backend()) out->SetMusicVolume(v);
}

engine::Routine AudioManager::Fade(std::string clip) {
  // The old track drops to a tenth at once and fades out over 0.1 s.
  if (!musicClip_.empty()) {
    // `d` is both the seconds left and the volume factor. The stored volume is read again each
    // frame, so a change in the settings takes effect during the fade.
    for (float d = 0.1f; d > 0.0f; d -= engine::Time::unscaledDeltaTime()) {
      SetMusicPlayerVolume(d * musicVolume());
      co_await engine::NextFrame{};
    }
  }
  // Changed only after the fade-out, so OnClipsLoaded restarts the old clip until then. It is set
  // without a backend too, which lets OnClipsLoaded start it later.
  musicClip_ = clip;
  engine::AudioBackend* out = backend();
  if (clip.empty()) {
    if (out != nullptr) out->StopMusic();
    co_return;
  }
  if (out != nullptr) out->PlayMusic(clip, 0.0f);
  musicPlayerVolume_ = 0.0f;
  // The new one ramps in to 0.3 of the stored volume, then jumps to all of it.
  for (float d = 0.0f; d < 0.3f; d += engine::Time::unscaledDeltaTime()) {
    SetMusicPlayerVolume(d * musicVolume());
    co_await engine::NextFrame{};
  }
  SetMusicPlayerVolume(musicVolume());
}

void AudioManager::ChangeMusicVolume(float v) {
  SetMusicVolume(v);
  SetMusicPlayerVolume(musicVolume());
}

void AudioManager::ChangeSFXVolume(float v) {
  SetSoundVolume(v);
  // No backend call is needed, as PlaySound passes this volume along with each clip.
  sfxPlayerVolume_ = soundVolume();
}

void AudioManager::ChangeMusicVolumeTo(float v) {
  if (musicVolume() <= 0.0f) return;
  StartCoroutine(MoveMusicVolume(v));
}

engine::Routine AudioManager::MoveMusicVolume(float target) {
  float now = musicVolume();
  while (now != target) {
    // The player switched the music off on the way: the move ends and leaves it off.
    if (musicVolume() <= 0.0f) co_return;
    const float step = 3.0f * engine::Time::unscaledDeltaTime();
    // min and max stop the last step exactly on the target, which the loop's != test needs in
    // order to end. From 1 to 0.5 with frames of 0.016 s the step is 0.048, so the eleventh step
    // lands on 0.5.
    now = now < target ? std::min(target, now + step) : std::max(target, now - step);
    SetMusicPlayerVolume(now);
    co_await engine::NextFrame{};
  }
  SetMusicVolume(target);
}

}  // namespace game
