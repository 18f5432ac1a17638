/*
 * Decides when adverts may show and turns the provider's events into answers to callers. Start
 * polls for the remote configuration, after which Connect starts the provider and subscribes this
 * object to it. A request parks its callback in a member; the close or failure event that follows
 * takes it out and runs it, while a request that cannot be met is answered at once. Close events
 * answer through coroutines that wait for the window's focus. The cool-down and the load wait are
 * shared between these paths.
 */
#include "services/ads_manager.hpp"

#include <exception>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/time.hpp"
#include "engine/platform/application.hpp"
#include "profile/current_user.hpp"
#include "profile/user_utils.hpp"
#include "services/firebase_analytics_manager.hpp"

namespace game {

namespace {

// The remote value of `key`, or `fallback` when there is no remote configuration.
int AdsRemoteInt(const char* key, int fallback) {
  const FirebaseRemote* remote = FirebaseAnalyticsManager::Instance()->remote.get();
  return remote != nullptr ? remote->GetIntValue(key, fallback) : fallback;
}

// Without a remote configuration the cool-down is 45 real seconds.
float AdsCoolDownSeconds() {
  const FirebaseRemote* remote = FirebaseAnalyticsManager::Instance()->remote.get();
  return remote != nullptr ? remote->GetTimeShowInter() : 45.0f;
}

// A banner that cannot be hidden or destroyed is not worth stopping the game for.
template <class Call>
void QuietlyOnBanner(const char* what, Call call) {
  // Only exceptions derived from std::exception stop here; other types pass through to the caller.
  try {
    call();
  } catch (const std::exception& e) {
    spdlog::debug("ads: {} the banner failed: {}", what, e.what());
  }
}

}  // namespace

void AdsManager::SetProvider(std::unique_ptr<AdsProvider> provider) {
  // The old provider is gone before the callbacks below run, so a callback that looks at the
  // provider finds the new one.
  provider_ = std::move(provider);
  isBannerLoaded = false;
  // Nothing will answer a request the old provider was showing.
  if (std::function<void()> onClose = std::exchange(onCloseInter_, nullptr)) onClose();
  if (std::function<void(bool)> onClosed = std::exchange(onVideoClosed_, nullptr)) onClosed(false);
  if (startedUp_ && provider_ != nullptr) Connect();
}

void AdsManager::Start() { StartCoroutine(StartUp()); }

// Until the configuration arrives the switches keep their defaults and no provider is connected,
// however many frames that takes.
engine::Routine AdsManager::StartUp() {
  while (FirebaseAnalyticsManager::Instance()->remote == nullptr) co_await engine::NextFrame{};
  // Only exactly 1 means on: a remote 0 or 2 turns the kind off.
  isEnableInter = AdsRemoteInt("show_inter", 1) == 1;
  isEnableVideo = AdsRemoteInt("show_video", 1) == 1;
  isEnableBanner = AdsRemoteInt("show_banner", 1) == 1;
  applicationKey = androidKey;
  // Whichever comes second connects: a provider set earlier is connected on the next line, a later
  // one by SetProvider, which tests this flag.
  startedUp_ = true;
  if (provider_ != nullptr) Connect();
  spdlog::debug("AdsManager init");
}

void AdsManager::Connect() {
  if (!AnyOn()) return;
  provider_->Init(applicationKey, UserUtils::DeviceIdentifier());
  if (isEnableInter) {
    provider_->Subscribe(AdKind::Interstitial, this);
    // The first load takes the retry path too: its wait is 0 seconds at first, and it leaves 5 for
    // the next.
    StartCoroutine(RetryInterstitialLoad());
  }
  if (isEnableVideo) provider_->Subscribe(AdKind::RewardedVideo, this);
  if (isEnableBanner) {
    // Cleared before the load, as a provider may report the banner loaded from within LoadBanner.
    isBannerLoaded = false;
    provider_->Subscribe(AdKind::Banner, this);
    provider_->LoadBanner(bannerPosition);
    provider_->HideBanner();
  }
}

void AdsManager::Update() {
  const float real = engine::Time::unscaledDeltaTime();
  // May end slightly below zero (0.010 - 0.016 = -0.006) and then stays there, so the cool-down is
  // tested with <= 0.
  if (timeShowInter > 0.0f) timeShowInter -= real;
  if (provider_ != nullptr) provider_->Update(real);
}

void AdsManager::OnApplicationPause(bool paused) {
  if (AnyOn() && provider_ != nullptr) provider_->OnApplicationPause(paused);
}

void AdsManager::OnShowBanner() {
  if (isEnableBanner && isBannerLoaded && provider_ != nullptr) {
    provider_->DisplayBanner();
    return;
  }
  // Matters for a banner that is on but not loaded yet; with the banner off, OnHideBanner returns
  // without touching the provider.
  OnHideBanner();
}

void AdsManager::OnHideBanner() {
  if (!isEnableBanner || provider_ == nullptr) return;
  QuietlyOnBanner("hiding", [this] { provider_->HideBanner(); });
}

void AdsManager::OnDestroyBanner() {
  if (provider_ == nullptr) return;
  QuietlyOnBanner("destroying", [this] {
    provider_->HideBanner();
    // Cleared before DestroyBanner, so OnShowBanner will not display the banner even if destroying
    // it throws.
    isBannerLoaded = false;
    provider_->DestroyBanner();
  });
}

void AdsManager::RequestInterstitial() {
  if (provider_ != nullptr && !provider_->IsInterstitialReady() && isEnableInter) provider_->LoadInterstitial();
}

// When each load fails some time after its request, the waits run 0, 5, 10, 15 seconds, without an
// upper limit. An interstitial that closes or fails to show sets the wait back to 0.
engine::Routine AdsManager::RetryInterstitialLoad() {
  co_await engine::WaitForSeconds{timeTryRequestInter};
  RequestInterstitial();
  timeTryRequestInter += 5.0f;
}

void AdsManager::ShowInterstitial(std::function<void()> onClose) {
  ++interstitialsAsked_;
  // Parked before the provider is called, because a failure may be reported from within
  // ShowInterstitial.
  onCloseInter_ = std::move(onClose);
  const CurrentUser* user = CurrentUser::main();
  // No profile counts as level 1: with the fallback minimum of 3 nothing is shown and the callback
  // runs at once.
  const int level = user != nullptr ? user->level() : 1;
  if (provider_ != nullptr && provider_->IsInterstitialReady() && isEnableInter &&
      level >= AdsRemoteInt("level_show_inter", 3) && timeShowInter <= 0.0f) {
    provider_->ShowInterstitial();
    return;
  }
  // The member is emptied before the call, so a callback that asks for another interstitial can
  // park its own without losing it.
  if (std::function<void()> now = std::exchange(onCloseInter_, nullptr)) now();
}

bool AdsManager::IsVideoReady() const {
  return provider_ != nullptr && provider_->IsRewardedVideoAvailable() && isEnableVideo;
}

void AdsManager::ShowRewardBasedVideo(std::function<void(bool)> onClosed) {
  ++rewardedAsked_;
  // Answered without parking the callback, so neither the VIDEO_ADS count nor the interstitial
  // cool-down changes.
  if (isCheatVideo) {
    if (onClosed) onClosed(true);
    return;
  }
  // Still true after an earlier rewarded video; left so, the next one would pay even when cut
  // short.
  isRewarded = false;
  onVideoClosed_ = std::move(onClosed);
  if (IsVideoReady()) {
    FirebaseAnalyticsManager::Instance()->LogEvent("show_video");
    provider_->ShowRewardedVideo();
    return;
  }
  if (std::function<void(bool)> now = std::exchange(onVideoClosed_, nullptr)) now(false);
}

void AdsManager::OnInterstitialAdReady() { spdlog::debug("ads: interstitial ready"); }

void AdsManager::OnInterstitialAdLoadFailed(const AdError& error) {
  spdlog::debug("ads: interstitial failed to load (code {}: {})", error.code, error.description);
  StartCoroutine(RetryInterstitialLoad());
}

void AdsManager::OnInterstitialAdShowSucceeded() { spdlog::debug("ads: interstitial shown"); }

void AdsManager::OnInterstitialAdShowFailed(const AdError& error) {
  spdlog::debug("ads: interstitial failed to show (code {}: {})", error.code, error.description);
  if (std::function<void()> onClose = std::exchange(onCloseInter_, nullptr)) onClose();
  // The cool-down is left alone, since no advert was seen; only the load wait starts over.
  timeTryRequestInter = 0.0f;
  RequestInterstitial();
}

void AdsManager::OnInterstitialAdClicked() { spdlog::debug("ads: interstitial clicked"); }

void AdsManager::OnInterstitialAdOpened() { spdlog::debug("ads: interstitial opened"); }

void AdsManager::OnInterstitialAdClosed() {
  // The callback moves into the coroutine, so a request made while it waits for focus parks its
  // own separately.
  StartCoroutine(AfterInterstitialClosed(std::exchange(onCloseInter_, nullptr)));
}

engine::Routine AdsManager::AfterInterstitialClosed(std::function<void()> onClose) {
  // The next scene loads only once the game is on screen again.
  co_await engine::WaitUntil{[] { return engine::Application::isFocused(); }};
  if (onClose) onClose();
  timeTryRequestInter = 0.0f;
  // Counted from the return to the game, not from the advert's opening.
  timeShowInter = AdsCoolDownSeconds();
  FirebaseAnalyticsManager::Instance()->LogEvent("show_inter");
  // Asked for now so that loading can use the cool-down.
  RequestInterstitial();
}

void AdsManager::OnRewardedVideoAdOpened() { spdlog::debug("ads: rewarded video opened"); }

void AdsManager::OnRewardedVideoAdClosed() { StartCoroutine(AfterVideoClosed(std::exchange(onVideoClosed_, nullptr))); }

engine::Routine AdsManager::AfterVideoClosed(std::function<void(bool)> onClosed) {
  // The reward is granted only once the game is on screen again.
  co_await engine::WaitUntil{[] { return engine::Application::isFocused(); }};
  // Read after the wait, so a reward reported between the close event and the return of focus
  // still counts.
  const bool earned = isRewarded;
  if (earned) {
    // Counted before the callback runs, so the callback sees the new number; without a profile the
    // callback still gets its answer.
    if (CurrentUser* user = CurrentUser::main()) (*user)[ItemID::VIDEO_ADS] += 1;
    // No interstitial straight after a video the player chose to watch.
    timeShowInter = AdsCoolDownSeconds();
  }
  if (onClosed) onClosed(earned);
}

void AdsManager::OnRewardedVideoAvailabilityChanged(bool available) {
  spdlog::debug("ads: rewarded video {}", available ? "available" : "not available");
}

void AdsManager::OnRewardedVideoAdStarted() { spdlog::debug("ads: rewarded video started"); }

void AdsManager::OnRewardedVideoAdEnded() {
  // Watched to its end counts as earned even when the rewarded event does not come.
  isRewarded = true;
}

// The amount and name are only logged; what the player receives is up to the request's callback.
void AdsManager::OnRewardedVideoAdRewarded(const AdPlacement& placement) {
  spdlog::debug("ads: rewarded video earned {} {}", placement.rewardAmount, placement.rewardName);
  isRewarded = true;
}

void AdsManager::OnRewardedVideoAdShowFailed(const AdError& error) {
  spdlog::debug("ads: rewarded video failed to show (code {}: {})", error.code, error.description);
  // Answers false without looking at isRewarded or waiting for focus. A close event that still
  // follows finds no callback left to run.
  if (std::function<void(bool)> onClosed = std::exchange(onVideoClosed_, nullptr)) onClosed(false);
}

void AdsManager::OnRewardedVideoAdClicked() { spdlog::debug("ads: rewarded video clicked"); }

void AdsManager::OnBannerAdLoaded() {
  // A repeated loaded event must not hide a banner that a screen has already displayed.
  if (isBannerLoaded) return;
  isBannerLoaded = true;
  // It stays hidden until a screen that has room for it asks.
  QuietlyOnBanner("hiding", [this] { provider_->HideBanner(); });
}

// No retry follows.
void AdsManager::OnBannerAdLoadFailed(const AdError& error) {
  spdlog::debug("ads: banner failed to load (code {}: {})", error.code, error.description);
}

void AdsManager::OnBannerAdClicked() { spdlog::debug("ads: banner clicked"); }

void AdsManager::OnBannerAdScreenPresented() { spdlog::debug("ads: banner screen presented"); }

void AdsManager::OnBannerAdScreenDismissed() { spdlog::debug("ads: banner screen dismissed"); }

void AdsManager::OnBannerAdLeftApplication() { spdlog::debug("ads: banner left the application"); }

}  // namespace game
