/*
 * Turns wall-clock seconds into game frames. Frame advances the clock first, which also adds game
 * time to an accumulator; the fixed steps spend that, then the world's phases, the late steps and
 * the draw follow in a set order. Time and the profiler keep static state, so the constructor
 * resets the clock before a frame can run.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/frame_profile.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/input.hpp"
#include "engine/platform/screen.hpp"

namespace engine {

namespace {
Engine* gEngine = nullptr;
}  // namespace

Engine::Engine(EngineSettings settings) : settings_(settings) {
  assert(gEngine == nullptr && "only one Engine at a time");
  gEngine = this;
  Time::Reset();
  Random::InitState(settings_.seed);
}

Engine::~Engine() {
  world_.DestroyAll();
  // Packages go after the objects, whose OnDestroy may still use them, and before the hooks
  // they registered.
  while (!packages_.empty()) packages_.pop_back();
  // Cleared last, so Current() still works for an OnDestroy or a package destructor that calls it.
  if (gEngine == this) gEngine = nullptr;
}

Engine& Engine::Current() {
  assert(gEngine != nullptr && "no Engine");
  return *gEngine;
}

Connection Engine::AddStep(Step when, std::function<void()> step) {
  return (when == Step::Fixed ? fixedSteps_ : lateSteps_).Connect(std::move(step));
}

void Engine::AdvanceClock(double realSeconds) {
  Time::State& t = Time::state();
  const double real = settings_.fixedFrameTime ? settings_.frameTime : std::max(0.0, realSeconds);
  ++t.frameCount;
  // Unscaled time takes the whole stall; the cap and the scale apply to game time alone. With a
  // cap of 0.1 and a scale of 0.5, a 2 s stall adds 2 s here but 0.05 s to t.time.
  t.unscaledDeltaTime = static_cast<float>(real);
  t.unscaledTime += real;
  // A long stall (a breakpoint, a dragged window) must not fling the game forward.
  const double gameStep = std::min(real, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
  t.deltaTime = static_cast<float>(gameStep);
  t.time += gameStep;
  fixedAccumulator_ += gameStep;
}

void Engine::Frame(double realSeconds) {
  FrameProfile::BeginFrame();
  AdvanceClock(realSeconds);
  input_.BeginFrame();
  if (Input::GetKeyDown(KeyCode::F3)) statsOverlay_.Toggle();

  RunFixedSteps();

  world_.RunStarts();
  world_.RunUpdates();
  world_.routines().ResumeFrameWaits();
  world_.RunLateUpdates();
  lateSteps_.Invoke();
  Draw();
  world_.routines().ResumeEndOfFrame();
  world_.FlushDestroys();
  world_.routines().Sweep();
  world_.ApplyPendingSceneLoad();
  const Time::State& t = Time::state();
  // Closed before Record, so last() is this frame's sample. Without a backend the renderer was not
  // run this frame, so 0 is passed instead of an old count.
  FrameProfile::EndFrame(t.frameCount, backend_ != nullptr ? renderer_.LastStats().triangles : 0);
  statsOverlay_.Record(FrameProfile::last(), t.unscaledDeltaTime);
}

void Engine::RunFixedSteps() {
  Time::State& t = Time::state();
  const FrameSectionScope physics(FrameSection::Physics);
  // The 1e-9 keeps rounding error from putting off a step that is due; a zero or negative step
  // length runs none instead of looping. With 0.05 s stored and a 0.02 s step, two steps run and
  // 0.01 s stays for a later frame.
  for (int steps = 0; t.fixedDeltaTime > 0.0f && fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime; ++steps) {
    if (steps == settings_.maxFixedStepsPerFrame) {
      // Drops the backlog, since carrying it over would make slow frames owe ever more steps.
      // t.time has already advanced, so fixedTime falls behind it.
      fixedAccumulator_ = 0.0;
      break;
    }
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    fixedSteps_.Invoke();
    t.inFixedStep = false;
  }
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame(settings_.frameTime);
}

void Engine::Draw() {
  if (backend_ == nullptr) return;
  const FrameSectionScope drawing(FrameSection::Draw);
  const PixelSize output = backend_->OutputSize();
  // Set before the graphics submit, so a Submit that reads Screen gets this frame's size.
  Screen::SetSize(output.width, output.height);
  drawList_.Clear();
  for (Graphic* g : Graphic::All())
    if (g->isActiveAndEnabled()) g->Submit(drawList_);
  statsOverlay_.Submit(drawList_, output);
  drawList_.Sort();
  cameraScratch_.clear();
  for (const Camera* c : Camera::All())
    if (c->isActiveAndEnabled()) cameraScratch_.push_back(c->ToRenderCamera());
  renderer_.Render(drawList_, cameraScratch_, *backend_);
}

void Engine::NotifyFocus(bool focused) {
  Application::SetFocused(focused);
  world_.BroadcastApplicationFocus(focused);
}

void Engine::NotifyPause(bool paused) { world_.BroadcastApplicationPause(paused); }

}  // namespace engine
