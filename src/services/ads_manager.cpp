#include "services/ads_manager.hpp"

#include <spdlog/spdlog.h>

namespace game {

void AdsManager::ShowRewardBasedVideo(std::function<void(bool)> done) {
  ++rewardedAsked_;
  if (provider_ == nullptr) {
    spdlog::info("ads: no rewarded video is available");
    if (done) done(false);
    return;
  }
  provider_->ShowRewardedVideo(std::move(done));
}

void AdsManager::ShowInterstitial(std::function<void()> done) {
  ++interstitialsAsked_;
  if (provider_ == nullptr) {
    spdlog::info("ads: interstitial skipped (no advert provider)");
    if (done) done();
    return;
  }
  provider_->ShowInterstitial(std::move(done));
}

void AdsManager::OnShowBanner() {
  if (provider_ != nullptr) provider_->ShowBanner();
}

void AdsManager::OnHideBanner() {
  if (provider_ != nullptr) provider_->HideBanner();
}

bool AdsManager::isBannerReady() const { return provider_ != nullptr && provider_->isBannerReady(); }

}  // namespace game
