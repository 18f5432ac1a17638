#pragma once

#include <string>

namespace game {

// Why an advert could not load or show: the provider's code and its own words.
struct AdError {
  int code = 0;
  std::string description;
};

// What a rewarded video pays, as the provider names it.
struct AdPlacement {
  int rewardAmount = 0;
  std::string rewardName;
};

// Receives what an advert provider reports. A provider raises each kind's events only to the
// listener subscribed to that kind, on the main thread, from its calls or its Update.
class AdsListener {
 public:
  virtual ~AdsListener() = default;

  // An interstitial finished loading and can be shown.
  virtual void OnInterstitialAdReady() = 0;
  // An interstitial could not be loaded.
  virtual void OnInterstitialAdLoadFailed(const AdError& error) = 0;
  // An interstitial went on screen.
  virtual void OnInterstitialAdShowSucceeded() = 0;
  // An interstitial asked to show could not.
  virtual void OnInterstitialAdShowFailed(const AdError& error) = 0;
  // The player tapped the interstitial.
  virtual void OnInterstitialAdClicked() = 0;
  // An interstitial opened (it covers the game).
  virtual void OnInterstitialAdOpened() = 0;
  // The interstitial on screen closed.
  virtual void OnInterstitialAdClosed() = 0;

  // A rewarded video opened (it covers the game).
  virtual void OnRewardedVideoAdOpened() = 0;
  // The rewarded video on screen closed, watched to its end or not.
  virtual void OnRewardedVideoAdClosed() = 0;
  // Whether a rewarded video can be shown now changed to `available`.
  virtual void OnRewardedVideoAvailabilityChanged(bool available) = 0;
  // The rewarded video began playing.
  virtual void OnRewardedVideoAdStarted() = 0;
  // The rewarded video played to its end.
  virtual void OnRewardedVideoAdEnded() = 0;
  // The rewarded video earned `placement`'s reward.
  virtual void OnRewardedVideoAdRewarded(const AdPlacement& placement) = 0;
  // A rewarded video asked to show could not, or broke off.
  virtual void OnRewardedVideoAdShowFailed(const AdError& error) = 0;
  // The player tapped the rewarded video.
  virtual void OnRewardedVideoAdClicked() = 0;

  // A banner finished loading.
  virtual void OnBannerAdLoaded() = 0;
  // A banner could not be loaded.
  virtual void OnBannerAdLoadFailed(const AdError& error) = 0;
  // The player tapped the banner.
  virtual void OnBannerAdClicked() = 0;
  // The banner opened a screen of its own over the game.
  virtual void OnBannerAdScreenPresented() = 0;
  // The banner's own screen was dismissed.
  virtual void OnBannerAdScreenDismissed() = 0;
  // A tap on the banner took the player out of the game.
  virtual void OnBannerAdLeftApplication() = 0;
};

}  // namespace game
