/*
 * Draws frames through an SDL renderer whose target is either a resizable window or an offscreen
 * surface; a null window_ marks the offscreen case. One of the two factories builds the backend,
 * then each frame runs from BeginFrame through the draw calls to EndFrame. Text is rendered once
 * into a texture, cached under its string, style, size and colours, and dropped after going unused
 * for a while. Screenshots come straight from the surface offscreen, while a window needs its
 * pixels copied during EndFrame, before they are presented.
 */
#include "engine/render/sdl_render_backend.hpp"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// Red goes in the top byte and alpha in the lowest, so opaque red packs to 0xFF0000FF. UnpackRgba
// reverses this, to 8 bits per channel.
std::uint32_t PackRgba(Color c) {
  return (std::uint32_t{c.R8()} << 24) | (std::uint32_t{c.G8()} << 16) | (std::uint32_t{c.B8()} << 8) | c.A8();
}

Color UnpackRgba(std::uint32_t rgba) {
  return {static_cast<float>(rgba >> 24) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

bool ValidSize(int width, int height, std::string& error) {
  if (width > 0 && height > 0) return true;
  error = "render size must be positive, got " + std::to_string(width) + "x" + std::to_string(height);
  return false;
}

}  // namespace

// The size and style bits overlap the outline's, which can only cause collisions; equal keys still
// hash alike, which is what the cache needs.
std::size_t SdlRenderBackend::TextKeyHash::operator()(const TextKey& key) const {
  std::size_t h = std::hash<std::string>{}(key.text);
  const std::uint64_t rest = (std::uint64_t{key.color} << 32) ^ key.outline ^
                             (static_cast<std::uint64_t>(key.pixelSize) << 8) ^ static_cast<std::uint64_t>(key.style);
  return h ^ (std::hash<std::uint64_t>{}(rest) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// The half-built backend is held by a unique_ptr from early on, so every later failure return runs
// the destructor and releases whatever exists by then. `error` is filled on each path that returns
// null.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateWindowed(const std::string& title, int width, int height,
                                                                   std::shared_ptr<FontLibrary> fonts,
                                                                   std::string& error) {
  if (!ValidSize(width, height, error)) return nullptr;
  const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!driverChosen && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(std::move(fonts)));
  // Video that was already running is left alone, and ownsVideo_ is set only after a successful
  // start here, so the destructor stops the subsystem only when this backend started it.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start SDL video: ") + SDL_GetError();
      return nullptr;
    }
    backend->ownsVideo_ = true;
  }
  // With no display SDL falls back to drivers that open invisible windows; a player would
  // stare at nothing, so refuse unless someone chose such a driver on purpose (tests do).
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !driverChosen) {
    error = "no display (SDL found only its \"" + driver + "\" video driver)";
    return nullptr;
  }
  spdlog::info("video driver: {}", driver);
  // The requested size is kept as the shape of the view; View passes it to the letterbox together
  // with the window's current size.
  backend->viewShape_ = {width, height};
  backend->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE);
  if (backend->window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Tries in order of preference: accelerated with vsync, accelerated without it, then software.
  // Each later attempt runs only if the one before gave no renderer.
  backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (backend->renderer_ == nullptr) {
    backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_ACCELERATED);
  }
  if (backend->renderer_ == nullptr) {
    spdlog::warn("no accelerated renderer ({}); using SDL's software renderer", SDL_GetError());
    backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (backend->renderer_ == nullptr) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(backend->renderer_, &info) == 0) {
    // Taken from the renderer actually obtained, since DrawTriangles chooses its drawing path by
    // this flag.
    backend->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    spdlog::info("renderer: {}{}", info.name, (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? " (vsync)" : "");
  }
  SDL_SetRenderDrawBlendMode(backend->renderer_, SDL_BLENDMODE_BLEND);
  return backend;
}

// The software renderer draws directly into surface_, so no window or video driver is involved and
// SaveScreenshot can read the pixels without a capture.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height,
                                                                    std::shared_ptr<FontLibrary> fonts,
                                                                    std::string& error) {
  if (!ValidSize(width, height, error)) return nullptr;
  std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(std::move(fonts)));
  backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (backend->surface_ == nullptr) {
    error = std::string("cannot create a ") + std::to_string(width) + "x" + std::to_string(height) +
            " surface: " + SDL_GetError();
    return nullptr;
  }
  backend->renderer_ = SDL_CreateSoftwareRenderer(backend->surface_);
  if (backend->renderer_ == nullptr) {
    error = std::string("cannot create the software renderer: ") + SDL_GetError();
    return nullptr;
  }
  backend->software_ = true;
  SDL_SetRenderDrawBlendMode(backend->renderer_, SDL_BLENDMODE_BLEND);
  return backend;
}

// Order matters: destroying a renderer also frees its textures, so the cached ones go first. The
// renderer goes before the window or surface it draws to, and the video subsystem comes last.
SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
  texts_.clear();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (captured_ != nullptr) SDL_FreeSurface(captured_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Real pixels, which on a high-density display can outnumber the window's own units. A failed
// query gives 0x0.
PixelSize SdlRenderBackend::TargetSize() const {
  PixelSize size;
  if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0) return {};
  return size;
}

// An offscreen target is its own view. For a window, the letterbox also gets the size in window
// units, which can differ from the pixel size.
Letterbox SdlRenderBackend::View() const {
  const PixelSize target = TargetSize();
  if (window_ == nullptr) return Letterbox(target);
  PixelSize points;
  SDL_GetWindowSize(window_, &points.width, &points.height);
  return Letterbox(viewShape_, target, points);
}

// In a window this is the view without the bars, so callers project into the same area that
// BeginFrame sets as the viewport.
PixelSize SdlRenderBackend::OutputSize() const { return window_ != nullptr ? View().ViewSize() : TargetSize(); }

bool SdlRenderBackend::ToggleFullscreen() {
  if (window_ == nullptr) return false;
  // The desktop kind of full screen keeps the display's current mode instead of switching
  // resolution; 0 returns to a window.
  const Uint32 mode = IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, mode) != 0) {
    spdlog::warn("cannot switch to {}: {}", mode != 0 ? "full screen" : "a window", SDL_GetError());
    return false;
  }
  spdlog::info("{}", mode != 0 ? "full screen" : "windowed");
  return true;
}

bool SdlRenderBackend::IsFullscreen() const {
  // The desktop full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test recognises
  // the mode that ToggleFullscreen sets.
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlRenderBackend::BeginFrame(Color clear) {
  // This counter stamps cached texts when they are used, and EvictStaleTexts measures their age
  // against it.
  ++frame_;
  inFrame_ = true;
  if (window_ == nullptr) {
    SDL_SetRenderDrawColor(renderer_, clear.R8(), clear.G8(), clear.B8(), clear.A8());
    SDL_RenderClear(renderer_);
    return;
  }
  // Clearing always covers the whole target, so the bars are cleared first and the view then
  // filled; everything after draws relative to the view's corner.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Letterbox::Rect view = View().ViewRect();
  const SDL_Rect rect{view.x, view.y, view.width, view.height};
  SDL_RenderSetViewport(renderer_, &rect);
  // Blending is off for the fill so that a clear colour with alpha below 1 replaces the black
  // beneath instead of mixing with it. It is turned back on for the draws that follow.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.R8(), clear.G8(), clear.B8(), clear.A8());
  SDL_RenderFillRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::DrawTriangles(std::span<const Vertex> pixelVertices) {
  // Drops an incomplete last triangle: 7 vertices draw as 6.
  const std::size_t count = pixelVertices.size() - pixelVertices.size() % 3;
  if (count == 0) return;
  vertices_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = pixelVertices[i];
    vertices_[i] = {{v.position.x, v.position.y}, {v.color.R8(), v.color.G8(), v.color.B8(), v.color.A8()}, {0, 0}};
  }
  if (!software_) {
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(count), nullptr, 0);
    return;
  }
  // SDL's software renderer takes a much slower path for blended triangles (its profile shows
  // scratch memory cleared and freed for each one). Runs of opaque triangles are drawn
  // unblended instead; they look the same.
  const auto opaque = [&](std::size_t first) {
    // All three corners must be opaque, because alpha is interpolated across the triangle and one
    // faded corner would need blending.
    return vertices_[first].color.a == 255 && vertices_[first + 1].color.a == 255 && vertices_[first + 2].color.a == 255;
  };
  // Only neighbouring triangles are grouped, which preserves the drawing order. Two opaque, one
  // faded and one opaque triangle make three calls, of 6, 3 and 3 vertices.
  for (std::size_t first = 0; first < count;) {
    const bool solid = opaque(first);
    std::size_t end = first + 3;
    while (end < count && opaque(end) == solid) end += 3;
    SDL_SetRenderDrawBlendMode(renderer_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data() + first, static_cast<int>(end - first), nullptr, 0);
    first = end;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Looks up the key that DrawText left in keyScratch_, rendering the text on a miss. A hit
// refreshes its frame stamp, which keeps it from being evicted. Failures return null and are not
// cached, so the next draw tries again. The pointer refers into the cache and must not be kept
// past EndFrame, where entries may be erased.
const SdlRenderBackend::TextTexture* SdlRenderBackend::TextureFor() {
  auto found = texts_.find(keyScratch_);
  if (found != texts_.end()) {
    found->second.lastFrame = frame_;
    return &found->second;
  }
  // The key's bytes are what gets drawn, so equal keys always give equal textures.
  SurfacePtr surface = fonts_->Render(keyScratch_.text, keyScratch_.style, keyScratch_.pixelSize,
                                      UnpackRgba(keyScratch_.color), UnpackRgba(keyScratch_.outline));
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const TextTexture entry{texture, surface->w, surface->h, frame_};
  // The scratch key is copied into the cache, leaving it free to be refilled for the next run.
  return &texts_.emplace(keyScratch_, entry).first->second;
}

void SdlRenderBackend::DrawText(const TextRun& pixelRun) {
  if (!fonts_ || !fonts_->IsLoaded()) {
    // One flag covers both text warnings, so a lasting problem is logged once rather than every
    // frame.
    if (!warnedText_) spdlog::warn("text is not drawn: no fonts are loaded");
    warnedText_ = true;
    return;
  }
  // Fonts are rendered at whole pixel sizes: 0.4 rounds to 0 and is skipped, 0.5 rounds to 1.
  const int wanted = static_cast<int>(std::lround(pixelRun.size));
  if (wanted < 1 || pixelRun.text.empty()) return;
  const int pixelSize = std::min(wanted, FontLibrary::kMaxPixelSize);
  // A fading run is its opaque texture drawn at the run's opacity. Fading fill and outline
  // inside the texture instead would let the outline show through the fill and darken it.
  const float opacity = std::max(pixelRun.color.a, pixelRun.outline.a);
  // Also keeps the divisions by opacity below from dividing by zero.
  if (opacity <= 0.0f) return;
  // Assigning into the kept key reuses its string's storage, so a cache hit allocates nothing.
  keyScratch_.text.assign(pixelRun.text);
  keyScratch_.style = pixelRun.style;
  keyScratch_.pixelSize = pixelSize;
  // Alphas are stored relative to the stronger of the two: fill 0.5 with outline 0.25 is cached as
  // 1 and 0.5, then drawn at 0.5. A fill that fades alone or in step with its outline can
  // therefore keep reusing one texture.
  keyScratch_.color = PackRgba(pixelRun.color.WithAlpha(pixelRun.color.a / opacity));
  // An invisible outline becomes plain 0, so its leftover colour does not create separate cache
  // entries for identical pictures.
  keyScratch_.outline =
      pixelRun.outline.A8() == 0 ? 0 : PackRgba(pixelRun.outline.WithAlpha(pixelRun.outline.a / opacity));
  const TextTexture* entry = TextureFor();
  if (entry == nullptr) {
    if (!warnedText_) spdlog::warn("cannot draw text \"{}\": {}", pixelRun.text, TTF_GetError());
    warnedText_ = true;
    return;
  }
  // Runs above the largest font size are stretched rather than refused.
  const float scale = pixelRun.size / static_cast<float>(pixelSize);
  // The scale also makes up for the rounding: size 24.4 drawn from a 24-pixel texture is stretched
  // by about 1.017, so a gradual size change does not jump between whole sizes.
  const float w = static_cast<float>(entry->width) * scale;
  const float h = static_cast<float>(entry->height) * scale;
  // The pivot is a share of the text's box: (0, 0) puts its top-left corner at the position, (0.5,
  // 0.5) its centre.
  const SDL_FRect dst{pixelRun.position.x - pixelRun.pivot.x * w, pixelRun.position.y - pixelRun.pivot.y * h, w, h};
  // The opacity is state on the shared texture, so it is set before each copy; two runs using one
  // cache entry may fade differently.
  SDL_SetTextureAlphaMod(entry->texture, static_cast<Uint8>(std::lround(std::min(opacity, 1.0f) * 255.0f)));
  SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dst);
}

// Copies the renderer's whole output, bars included, into captured_, which is reused until the
// size changes. It leaves the viewport reset, so it has to come after the frame's last draw;
// BeginFrame sets the viewport again.
bool SdlRenderBackend::CaptureFrame() {
  // Reading covers the viewport only; the whole window is wanted.
  SDL_RenderSetViewport(renderer_, nullptr);
  const PixelSize size = TargetSize();
  if (captured_ != nullptr && (captured_->w != size.width || captured_->h != size.height)) {
    SDL_FreeSurface(captured_);
    captured_ = nullptr;
  }
  if (captured_ == nullptr) {
    captured_ = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (captured_ == nullptr) return false;
  }
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, captured_->pixels, captured_->pitch) == 0;
}

void SdlRenderBackend::EndFrame() {
  if (window_ != nullptr && captureRequested_) {
    // Read before presenting: afterwards the back buffer's contents are undefined.
    if (!CaptureFrame()) spdlog::warn("cannot capture the frame: {}", SDL_GetError());
    // Cleared even when the capture failed, so one request covers one frame.
    captureRequested_ = false;
  }
  // Also flushes SDL's queued commands, so an offscreen surface holds the frame from here on.
  SDL_RenderPresent(renderer_);
  // From here SaveScreenshot accepts calls again; it refuses them while a frame is open.
  inFrame_ = false;
  ++finishedFrames_;
  EvictStaleTexts();
}

void SdlRenderBackend::EvictStaleTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text drawn in this frame has age 0. One goes only when its age exceeds the limit, so text
    // that disappears briefly is not rendered again.
    if (frame_ - it->second.lastFrame > kTextKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

// Refuses during a frame, when the target is only partly drawn, and before the first finished
// frame.
bool SdlRenderBackend::SaveScreenshot(const std::string& path, std::string& error) {
  if (inFrame_) {
    error = "cannot save " + path + " while a frame is being drawn; save after EndFrame";
    return false;
  }
  if (finishedFrames_ == 0) {
    error = "cannot save " + path + ": no frame has been drawn yet";
    return false;
  }
  // Offscreen, the surface holds the latest finished frame. In a window the source is the most
  // recent capture, which exists only after one has been requested and its frame has ended.
  SDL_Surface* source = surface_ != nullptr ? surface_ : captured_;
  if (source == nullptr) {
    error = "cannot save " + path + ": no captured frame; call CaptureNextFrame() before the frame to save";
    return false;
  }
  if (IMG_SavePNG(source, path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
