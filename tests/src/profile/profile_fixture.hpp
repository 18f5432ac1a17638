#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/device_store.hpp"
#include "engine/platform/key_value_store.hpp"
#include "profile/current_user.hpp"
#include "profile/date_time.hpp"
#include "profile/true_time.hpp"
#include "profile/user_utils.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::test {

// A headless engine with the profile's class-wide state cleared: no live profile, the clock
// unknown with a device clock the test moves, the in-memory device store emptied (or a real store
// file in a temp folder after UseStoreFile) and a fixed device identifier.
class ProfileFixture : public testing_support::EngineFixture {
 protected:
  static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

  ProfileFixture() {
    ResetProfileState();
    TrueTime::SetDeviceClock([this] { return deviceNow; });
  }
  ~ProfileFixture() override {
    ResetProfileState();
    TrueTime::SetDeviceClock(nullptr);
    engine::DeviceStore::Install(nullptr);
  }

  static void ResetProfileState() {
    CurrentUser::SetMain(nullptr);
    TrueTime::Reset();
    engine::DeviceStore::Install(nullptr);
    engine::DeviceStore::Get().DeleteAll();
    UserUtils::OverrideDeviceIdentifier(kDeviceId);
  }

  // The device store the profile writes to.
  engine::KeyValueStore& Store() { return engine::DeviceStore::Get(); }

  // The device clock's reading; the clock takes it once, when it starts.
  DateTime deviceNow = DateTime::FromCivil(2024, 3, 1, 12, 0, 0);
};

}  // namespace game::test
