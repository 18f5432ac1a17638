#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/singleton.hpp"
#include "engine/core/routine.hpp"
#include "services/ads_listener.hpp"
#include "services/ads_provider.hpp"

namespace game {

// The game's one gateway to adverts: the banner on the menu and result screens, an interstitial
// when a level ends (from a minimum level on, and not within a cool-down of the last one) and the
// rewarded videos the player chooses to watch (double coins, revive, skip). Callers ask here and
// get a callback, exactly once per request; the provider behind it is set by the executable (none:
// no advert is ever ready). Three remote switches, read once at start, turn each kind on or off.
class AdsManager : public Singleton<AdsManager>, public AdsListener {
 public:
  // Settings of the start-up scene.
  std::string androidKey = "slowshot-house";               // key the provider is started with
  BannerPosition bannerPosition = BannerPosition::Bottom;  // where the banner sits

  bool isEnableInter = true;         // interstitials are on
  bool isEnableVideo = true;         // rewarded videos are on
  bool isEnableBanner = true;        // the banner is on
  bool isRewarded = false;           // the rewarded video in progress has earned its reward
  std::string applicationKey;        // the key the provider was started with
  float timeTryRequestInter = 0.0f;  // seconds before the next interstitial load; +5 per retry
  bool isCheatVideo = false;         // developer switch: rewarded requests succeed at once
  bool isBannerLoaded = false;       // a banner has loaded
  float timeShowInter = 0.0f;        // interstitial cool-down left, in real seconds

  // Replaces the provider (null: no adverts). Once started up, a new one is started and
  // subscribed at once; a request still waiting on the old one is answered as failed.
  void SetProvider(std::unique_ptr<AdsProvider> provider);
  // The provider, or null.
  AdsProvider* provider() const { return provider_.get(); }
  // True once the start-up routine has read the switches and started the provider.
  bool startedUp() const { return startedUp_; }

  // A banner has loaded.
  bool isBannerReady() const { return isBannerLoaded; }
  // Interstitials are on.
  bool EnableInter() const { return isEnableInter; }
  // Turns interstitials on or off for this run.
  void SetEnableInter(bool value) { isEnableInter = value; }
  // The banner is on.
  bool EnableBanner() const { return isEnableBanner; }
  // Turns the banner on or off for this run.
  void SetEnableBanner(bool value) { isEnableBanner = value; }
  // The developer switch: rewarded requests succeed at once, without an advert.
  bool EnableVideo() const { return isCheatVideo; }
  // Turns the developer switch of rewarded videos on or off.
  void SetEnableVideo(bool value) { isCheatVideo = value; }

  // Displays the banner when it is on and loaded; hides it otherwise.
  void OnShowBanner();
  // Hides the banner when it is on.
  void OnHideBanner();
  // Hides and forgets the banner.
  void OnDestroyBanner();
  // Asks the provider for an interstitial when none is ready and interstitials are on.
  void RequestInterstitial();
  // Shows an interstitial when one is ready, interstitials are on, the profile has reached
  // "level_show_inter" and the cool-down is over; `onClose` runs once it closes (after the window
  // has the focus again) or fails, or at once when none is shown.
  void ShowInterstitial(std::function<void()> onClose);
  // A rewarded video is available and rewarded videos are on.
  bool IsVideoReady() const;
  // Shows a rewarded video; `onClosed(true)` once it was watched to its reward (after the window
  // has the focus again), `onClosed(false)` when none could be shown, it failed or was cut short.
  // With the developer switch on: `onClosed(true)` at once.
  void ShowRewardBasedVideo(std::function<void(bool)> onClosed);
  // Rewarded videos asked for so far (the log and tests read it).
  int rewardedAsked() const { return rewardedAsked_; }
  // Interstitials asked for so far, shown or not.
  int interstitialsAsked() const { return interstitialsAsked_; }

  // Starts the start-up routine.
  void Start() override;
  // Runs the cool-down down in real time and lets the provider's time pass.
  void Update() override;
  // Forwards the pause to the provider when any kind of advert is on.
  void OnApplicationPause(bool paused) override;

 private:
  // The provider's events, as AdsListener describes them.
  void OnInterstitialAdReady() override;
  void OnInterstitialAdLoadFailed(const AdError& error) override;
  void OnInterstitialAdShowSucceeded() override;
  void OnInterstitialAdShowFailed(const AdError& error) override;
  void OnInterstitialAdClicked() override;
  void OnInterstitialAdOpened() override;
  void OnInterstitialAdClosed() override;
  void OnRewardedVideoAdOpened() override;
  void OnRewardedVideoAdClosed() override;
  void OnRewardedVideoAvailabilityChanged(bool available) override;
  void OnRewardedVideoAdStarted() override;
  void OnRewardedVideoAdEnded() override;
  void OnRewardedVideoAdRewarded(const AdPlacement& placement) override;
  void OnRewardedVideoAdShowFailed(const AdError& error) override;
  void OnRewardedVideoAdClicked() override;
  void OnBannerAdLoaded() override;
  void OnBannerAdLoadFailed(const AdError& error) override;
  void OnBannerAdClicked() override;
  void OnBannerAdScreenPresented() override;
  void OnBannerAdScreenDismissed() override;
  void OnBannerAdLeftApplication() override;

  engine::Routine StartUp();
  // Starts the provider and subscribes to the kinds that are on.
  void Connect();
  // Waits timeTryRequestInter game seconds, asks for an interstitial, then lengthens the wait.
  engine::Routine RetryInterstitialLoad();
  engine::Routine AfterInterstitialClosed(std::function<void()> onClose);
  engine::Routine AfterVideoClosed(std::function<void(bool)> onClosed);
  bool AnyOn() const { return isEnableInter || isEnableVideo || isEnableBanner; }

  std::unique_ptr<AdsProvider> provider_;
  std::function<void()> onCloseInter_;       // the interstitial request waiting on the provider
  std::function<void(bool)> onVideoClosed_;  // the rewarded request waiting on the provider
  bool startedUp_ = false;
  int rewardedAsked_ = 0;
  int interstitialsAsked_ = 0;
};

}  // namespace game
