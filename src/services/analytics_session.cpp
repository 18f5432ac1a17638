/*
 * Numbers events within visits; every event restarts the timeout, so steady activity keeps one id
 * indefinitely.
 */
#include "services/analytics_session.hpp"

#include "engine/platform/device_id.hpp"

namespace game {

void AnalyticsSession::Count(Clock::time_point now) {
  if (!id_ || now - last_ >= timeout_) {
    id_ = std::make_shared<const std::string>(engine::DeviceId::Generate());
    sequence_ = 0;
  }
  last_ = now;
  ++sequence_;
}

}  // namespace game
