#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/font_library.hpp"
#include "engine/render/letterbox.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

// Draws frames with an SDL_Renderer: in a window (accelerated with vsync when there is one,
// SDL's software renderer otherwise) or offscreen on a surface (software renderer; needs no
// display and no SDL video subsystem). Triangles go through SDL_RenderGeometry; text runs are
// rendered by the shared FontLibrary into textures kept while they are being used. A window
// keeps the shape it was opened with: resized or full screen, the game draws into the largest
// rect of that shape and the rest is black bars.
class SdlRenderBackend final : public RenderBackend {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  // A text texture not drawn for this many frames is dropped.
  static constexpr std::uint64_t kTextKeepFrames = 90;

  // Opens a resizable window of `width` x `height`, whose shape the game's view keeps, and its
  // renderer; starts SDL video if nobody has (and stops it again on destruction). `fonts` may be null or unloaded: text is then
  // skipped. Null with `error` set on failure.
  static std::unique_ptr<SdlRenderBackend> CreateWindowed(const std::string& title, int width, int height,
                                                          std::shared_ptr<FontLibrary> fonts, std::string& error);
  // Draws into a `width` x `height` surface kept by the backend. Same `fonts` rule; null with
  // `error` set on failure.
  static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height, std::shared_ptr<FontLibrary> fonts,
                                                           std::string& error);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  // The size the game draws at: the letterboxed view in a window, the surface offscreen.
  PixelSize OutputSize() const override;
  void BeginFrame(Color clear) override;
  void DrawTriangles(std::span<const Vertex> pixelVertices) override;
  void DrawText(const TextRun& pixelRun) override;
  void EndFrame() override;
  // Offscreen: the surface as the last EndFrame left it. Windowed: the last frame captured by
  // CaptureNextFrame() (a window's pixels are gone once presented). False with `error` when there
  // is no finished frame, a frame is half drawn, or the file cannot be written.
  bool SaveScreenshot(const std::string& path, std::string& error) override;

  // Windowed: copies the pixels of the next frame to finish, bars included, for SaveScreenshot.
  // Offscreen: no need.
  void CaptureNextFrame() { captureRequested_ = true; }
  // Where the view sits in the window's pixels now, and how window coordinates map to it.
  // Offscreen: the whole surface.
  Letterbox View() const;
  // Windowed: switches between the window and the desktop's full screen; false with SDL's reason
  // in the log when the switch fails. Offscreen: does nothing and returns false.
  bool ToggleFullscreen();
  // True while the window covers the screen.
  bool IsFullscreen() const;
  // The window for the platform layer; null offscreen. Owned by the backend.
  SDL_Window* Window() const { return window_; }
  // The SDL renderer in use; owned by the backend.
  SDL_Renderer* NativeRenderer() const { return renderer_; }
  // The surface drawn on; null when windowed. Holds the last frame after EndFrame.
  const SDL_Surface* OffscreenSurface() const { return surface_; }
  // True when drawing falls back to (or is) SDL's software renderer.
  bool IsSoftware() const { return software_; }
  // Text textures currently kept.
  std::size_t CachedTextCount() const { return texts_.size(); }

 private:
  struct TextKey {
    std::string text;
    FontStyle style = FontStyle::Regular;
    int pixelSize = 0;
    std::uint32_t color = 0;
    std::uint32_t outline = 0;
    bool operator==(const TextKey&) const = default;
  };
  struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const;
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };

  explicit SdlRenderBackend(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}
  // The cached texture for the key in keyScratch_, rendering it when missing; null on failure.
  const TextTexture* TextureFor();
  void EvictStaleTexts();
  bool CaptureFrame();

  // The renderer's whole target, bars included.
  PixelSize TargetSize() const;

  std::shared_ptr<FontLibrary> fonts_;
  PixelSize viewShape_;  // windowed: the size the window was opened at
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;   // offscreen target
  SDL_Surface* captured_ = nullptr;  // windowed: the last captured frame
  bool ownsVideo_ = false;
  bool software_ = false;
  bool inFrame_ = false;
  bool captureRequested_ = false;
  bool warnedText_ = false;
  std::uint64_t frame_ = 0;
  std::uint64_t finishedFrames_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::unordered_map<TextKey, TextTexture, TextKeyHash> texts_;
  TextKey keyScratch_;
};

}  // namespace engine
