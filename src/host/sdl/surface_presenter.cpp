// The picture on the CPU, into the window's own pixels: the frame is scaled as the renderer
// would scale it (sharp_scaler.h), and after the first frame only the parts that changed, each
// cut down to the pixels that changed in it, are scaled again and sent to the screen. The margin
// picture is part of the canvas, put there whenever the whole window is drawn.
#include <algorithm>
#include <vector>

#include "host/sdl/frame_changes.h"
#include "host/sdl/presenter.h"
#include "host/sdl/sharp_scaler.h"

namespace host::sdl {
namespace {

class SurfacePresenter final : public Presenter {
 public:
  SurfacePresenter(SDL_Window* window, bool integerScale)
      : window_(window), integerScale_(integerScale) {}

  bool open(std::string& error) {
    // The window's pixels themselves, not SDL's stand-in for them drawn through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) {
      error = std::string("cannot draw in a window: ") + SDL_GetError();
      return false;
    }
    SDL_FillRect(surface_, nullptr, 0);
    SDL_UpdateWindowSurface(window_);
    return true;
  }

  void outputSize(int& width, int& height) override {
    if (surface_ == nullptr) surface_ = SDL_GetWindowSurface(window_);
    width = surface_ != nullptr ? surface_->w : 0;
    height = surface_ != nullptr ? surface_->h : 0;
  }

  void windowResized() override {
    surface_ = nullptr;  // the old one is gone with the old size
    valid_ = false;
  }

  void present(const uint32_t* frame, int width, int height, const uint32_t* previous,
               const bool* changedRows) override {
    if (surface_ == nullptr) surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) return;
    const int outputWidth = surface_->w, outputHeight = surface_->h;
    const bool whole = previous == nullptr || !valid_ || width != frameWidth_ ||
                       height != frameHeight_ || outputWidth != canvasWidth_ ||
                       outputHeight != canvasHeight_;
    if (whole) {
      frameWidth_ = width;
      frameHeight_ = height;
      canvasWidth_ = outputWidth;
      canvasHeight_ = outputHeight;
      layout_ = layoutPicture(outputWidth, outputHeight, width, height, integerScale_);
      scaler_.setUp(width, height, layout_);
      canvas_.assign(static_cast<size_t>(outputWidth) * outputHeight, 0);  // black borders
      scaler_.draw(frame, Rect{0, 0, layout_.picture.w, layout_.picture.h}, pictureOrigin(),
                   canvasWidth_);
      drawMargin();
      send(Rect{0, 0, outputWidth, outputHeight});
      SDL_UpdateWindowSurface(window_);
      valid_ = true;
      return;
    }
    Rect changed[kMaxChangedAreas];
    const size_t count = changedAreas(previous, frame, width, height, changed, changedRows);
    SDL_Rect rects[kMaxChangedAreas];
    int sent = 0;
    for (size_t i = 0; i < count; ++i) {
      const Rect area =
          scaler_.pictureArea(tightArea(previous, frame, width, changed[i], changedRows));
      if (area.w <= 0 || area.h <= 0) continue;
      scaler_.draw(frame, area, pictureOrigin(), canvasWidth_);
      const Rect inWindow{area.x + layout_.picture.x, area.y + layout_.picture.y, area.w, area.h};
      send(inWindow);
      rects[sent++] = SDL_Rect{inWindow.x, inWindow.y, inWindow.w, inWindow.h};
    }
    if (sent > 0) SDL_UpdateWindowSurfaceRects(window_, rects, sent);
  }

  void setMarginPicture(const MarginPicture& picture) override {
    margin_ = picture;
    valid_ = false;  // the next present draws the whole window, with it
  }

  const char* name() const override { return "window surface"; }

 private:
  // The margin picture into the canvas, what of it lies inside.
  void drawMargin() {
    const Rect& p = margin_.place;
    const int x0 = std::max(p.x, 0), x1 = std::min(p.x + p.w, canvasWidth_);
    const int y0 = std::max(p.y, 0), y1 = std::min(p.y + p.h, canvasHeight_);
    for (int y = y0; y < y1; ++y) {
      const uint32_t* src = margin_.pixels.data() + static_cast<size_t>(y - p.y) * p.w + (x0 - p.x);
      std::copy(src, src + std::max(x1 - x0, 0),
                canvas_.data() + static_cast<size_t>(y) * canvasWidth_ + x0);
    }
  }

  uint32_t* pictureOrigin() {
    return canvas_.data() + static_cast<size_t>(layout_.picture.y) * canvasWidth_ + layout_.picture.x;
  }

  // Copies part of the canvas into the window's pixels, in whatever format they have.
  void send(const Rect& r) {
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const int bytes = surface_->format->BytesPerPixel;
    auto* dst = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(r.y) * surface_->pitch +
                static_cast<size_t>(r.x) * bytes;
    const uint32_t* src = canvas_.data() + static_cast<size_t>(r.y) * canvasWidth_ + r.x;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, src,
                      canvasWidth_ * static_cast<int>(sizeof(uint32_t)), surface_->format->format,
                      dst, surface_->pitch);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  }

  SDL_Window* window_;
  bool integerScale_;
  SDL_Surface* surface_ = nullptr;  // owned by the window
  bool valid_ = false;              // the window shows the canvas
  std::vector<uint32_t> canvas_;    // the whole drawing area, 0x00RRGGBB
  int canvasWidth_ = 0, canvasHeight_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  PictureLayout layout_;
  SharpScaler scaler_;
  MarginPicture margin_;
};

}  // namespace

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, bool integerScale,
                                                std::string& error) {
  auto presenter = std::make_unique<SurfacePresenter>(window, integerScale);
  if (!presenter->open(error)) return nullptr;
  return presenter;
}

}  // namespace host::sdl
