#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/connection.hpp"
#include "engine/core/listener_list.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/input.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/frame_stats_overlay.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class RenderBackend;

struct EngineSettings {
  // Headless runs advance every frame by exactly `frameTime` whatever the wall clock says.
  bool fixedFrameTime = false;
  double frameTime = 1.0 / 60.0;
  // Seed of the random source.
  std::uint64_t seed = 1;
  // Most physics steps one frame may run; a longer frame lets game time fall behind instead.
  int maxFixedStepsPerFrame = 8;
};

// Runs frames in the engine's order:
//   input -> fixed steps (physics, then triggers) -> Start/Update -> routines (next frame, time,
//   conditions) -> LateUpdate -> late steps (tweens) -> draw -> end-of-frame routines ->
//   deferred destroys -> a pending scene load.
// Owns the World and the Input. One Engine exists at a time. Each frame is measured by
// FrameProfile (FrameProfile::last() holds the last one).
class Engine {
 public:
  enum class Step { Fixed, Late };

  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; there must be one.
  static Engine& Current();

  World& world() { return world_; }
  Input& input() { return input_; }
  const EngineSettings& settings() const { return settings_; }
  // The draw list as the last frame left it (sorted).
  const DrawList& drawList() const { return drawList_; }
  const Renderer& renderer() const { return renderer_; }
  // The frame-time panel; F3 shows and hides it.
  FrameStatsOverlay& statsOverlay() { return statsOverlay_; }

  // Where frames are drawn; nullptr skips the draw phase. Not owned.
  void SetRenderBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* renderBackend() const { return backend_; }

  // Runs `step` at the given point of every frame until the connection ends (it may outlive the
  // engine).
  Connection AddStep(Step when, std::function<void()> step);
  // Keeps an engine package (the tween manager and the like) until this engine shuts down,
  // after the world's objects are destroyed; newest first. Returns the kept package.
  template <class T>
  T& Keep(std::unique_ptr<T> package) {
    T& kept = *package;
    packages_.emplace_back(std::move(package));
    return kept;
  }

  // Loads the first scene at once.
  bool Start(const std::string& sceneName) { return world_.LoadSceneNow(sceneName); }
  // One frame; `realSeconds` is the wall-clock time since the last frame (ignored with a fixed frame time).
  void Frame(double realSeconds);
  // `count` frames of the fixed frame time (or of `settings().frameTime` when not fixed).
  void RunFrames(int count);

  // The application lost or regained the focus / was paused or resumed: tells every component.
  void NotifyFocus(bool focused);
  void NotifyPause(bool paused);

 private:
  void RunFixedSteps();
  void Draw();
  void AdvanceClock(double realSeconds);

  EngineSettings settings_;
  Input input_;
  World world_;
  DrawList drawList_;
  Renderer renderer_;
  FrameStatsOverlay statsOverlay_;
  std::vector<RenderCamera> cameraScratch_;
  RenderBackend* backend_ = nullptr;
  ListenerList<> fixedSteps_;
  ListenerList<> lateSteps_;
  std::vector<std::shared_ptr<void>> packages_;
  double fixedAccumulator_ = 0.0;
};

}  // namespace engine
