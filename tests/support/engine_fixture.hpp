#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"

namespace testing_support {

// A headless engine at 60 frames per second of fixed frame time, and a shared event log that
// test components write to ("Awake:a", "U1" ...).
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : engine(MakeSettings()) {}


  static engine::EngineSettings MakeSettings() {
    engine::EngineSettings s;
    s.fixedFrameTime = true;
    s.frameTime = 1.0 / 60.0;
    s.seed = 7;
    return s;
  }

  // Runs one frame.
  void Step() { engine.RunFrames(1); }
  void Steps(int n) { engine.RunFrames(n); }

  // Declared before the engine: components still log while the engine shuts down.
  std::vector<std::string> log;
  engine::Engine engine;
};

// Logs every lifecycle call as "<Hook>:<name>".
class LifecycleProbe : public engine::Component {
 public:
  LifecycleProbe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Awake() override { log_.push_back("Awake:" + name_); }
  void OnEnable() override { log_.push_back("OnEnable:" + name_); }
  void Start() override { log_.push_back("Start:" + name_); }
  void Update() override { log_.push_back("Update:" + name_); }
  void LateUpdate() override { log_.push_back("LateUpdate:" + name_); }
  void OnDisable() override { log_.push_back("OnDisable:" + name_); }
  void OnDestroy() override { log_.push_back("OnDestroy:" + name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

}  // namespace testing_support
