#pragma once

#include <functional>
#include <memory>

#include "core/singleton.hpp"

namespace game {

// Where adverts come from. The game asks through AdsManager; a provider answers.
class AdsProvider {
 public:
  virtual ~AdsProvider() = default;
  // Shows a rewarded video; `done(true)` once it was watched to its reward, `done(false)` when
  // none could be shown or it was cut short.
  virtual void ShowRewardedVideo(std::function<void(bool)> done) = 0;
  // Shows an interstitial if one is ready and allowed; `done` runs when it closes, or at once.
  virtual void ShowInterstitial(std::function<void()> done) = 0;
  // A banner is loaded and can be shown.
  virtual bool isBannerReady() const = 0;
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
};

// The gateway to adverts: rewarded videos (x2 coins, skips, revives), interstitials between
// attempts and the menu banner. Without a provider set, no advert is ever ready: videos answer
// false and interstitials are skipped, each with a log line.
class AdsManager : public Singleton<AdsManager> {
 public:
  // Replaces the provider (null: no adverts).
  void SetProvider(std::unique_ptr<AdsProvider> provider) { provider_ = std::move(provider); }
  AdsProvider* provider() const { return provider_.get(); }

  // Rewarded video: `done(true)` when watched to the reward, `done(false)` otherwise.
  void ShowRewardBasedVideo(std::function<void(bool)> done);
  // Interstitial: `done` runs when it closes, or at once when none is shown.
  void ShowInterstitial(std::function<void()> done);
  void OnShowBanner();
  void OnHideBanner();
  bool isBannerReady() const;

  // Counts, for the log and tests.
  int rewardedAsked() const { return rewardedAsked_; }
  int interstitialsAsked() const { return interstitialsAsked_; }

 private:
  std::unique_ptr<AdsProvider> provider_;
  int rewardedAsked_ = 0;
  int interstitialsAsked_ = 0;
};

}  // namespace game
