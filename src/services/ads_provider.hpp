#pragma once

#include <string>

#include "services/ads_listener.hpp"

namespace game {

// The three kinds of advert; a listener subscribes to each kind's events on its own.
enum class AdKind { Interstitial, RewardedVideo, Banner };

// The edge of the screen a banner sits on.
enum class BannerPosition { Top, Bottom };

// Where adverts come from. The game talks only to AdsManager, which drives a provider through
// these calls and hears back through the AdsListener it subscribed. Time passes for a provider
// only through Update, called once per frame with the frame's real (unscaled) seconds.
class AdsProvider {
 public:
  virtual ~AdsProvider() = default;

  // Starts the provider with the application's key and the player's id.
  virtual void Init(const std::string& applicationKey, const std::string& userId) = 0;
  // The application was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool paused) = 0;
  // Advances loading and whatever is on screen by `unscaledSeconds` of real time.
  virtual void Update(float unscaledSeconds) = 0;

  // An interstitial is loaded and can be shown.
  virtual bool IsInterstitialReady() const = 0;
  // Starts loading an interstitial; ready or load failed follows.
  virtual void LoadInterstitial() = 0;
  // Shows the loaded interstitial; show succeeded then closed, or show failed, follows.
  virtual void ShowInterstitial() = 0;

  // A rewarded video can be shown now.
  virtual bool IsRewardedVideoAvailable() const = 0;
  // Shows a rewarded video; opened, then ended and rewarded when watched through, then closed;
  // or show failed.
  virtual void ShowRewardedVideo() = 0;

  // Starts loading a banner at `position`; loaded or load failed follows. It stays hidden.
  virtual void LoadBanner(BannerPosition position) = 0;
  // Puts the loaded banner on screen.
  virtual void DisplayBanner() = 0;
  // Takes the banner off screen, keeping it loaded.
  virtual void HideBanner() = 0;
  // Takes the banner off screen and forgets it.
  virtual void DestroyBanner() = 0;

  // Makes `listener` (null: none) the receiver of `kind`'s events.
  void Subscribe(AdKind kind, AdsListener* listener) { listeners_[static_cast<int>(kind)] = listener; }
  // The receiver of `kind`'s events, or null.
  AdsListener* listener(AdKind kind) const { return listeners_[static_cast<int>(kind)]; }

 private:
  AdsListener* listeners_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace game
