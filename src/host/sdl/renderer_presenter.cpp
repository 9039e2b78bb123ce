// The picture through an SDL renderer: a streaming texture of the frame, scaled up by whole
// factors without blending into a target texture, which is drawn to the window's picture area
// with linear filtering. Presented without vsync: the emulated adapter paces the game. The margin
// picture is a texture of its own, drawn pixel for pixel.
#include <algorithm>

#include "host/sdl/presenter.h"
#include "pc/host_api.h"

namespace host::sdl {
namespace {

// Owns the renderer and up to three textures. open must succeed before present is called, since it
// creates the frame texture and reads the limits that present relies on. setMarginPicture only
// stores its picture in a texture; the next present shows it.
class RendererPresenter final : public Presenter {
 public:
  RendererPresenter(SDL_Renderer* renderer, bool integerScale)
      : renderer_(renderer), integerScale_(integerScale) {}
  // The textures go before the renderer: SDL_DestroyRenderer frees the textures that belong to it,
  // so destroying them afterwards would touch freed memory.
  ~RendererPresenter() override {
    if (margin_ != nullptr) SDL_DestroyTexture(margin_);
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
  }
  RendererPresenter(const RendererPresenter&) = delete;
  RendererPresenter& operator=(const RendererPresenter&) = delete;

  bool open(std::string& error) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    name_ = std::string("renderer ") + (info.name != nullptr ? info.name : "?");
    // A limit of 0 means that the driver states none, or that the query failed and left the zeroed
    // info as it was; 4096 is assumed then.
    maxWidth_ = info.max_texture_width > 0 ? info.max_texture_width : 4096;
    maxHeight_ = info.max_texture_height > 0 ? info.max_texture_height : 4096;
    targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    // Made once at the largest frame size, so a change of video mode needs no new texture: present
    // fills and reads just the top left width x height part.
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               pc::kMaxFrameWidth, pc::kMaxFrameHeight);
    if (frame_ == nullptr) {
      error = std::string("cannot draw in a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    // Shows a black window until the first frame arrives.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  void outputSize(int& width, int& height) override {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  }

  // The last two arguments are ignored because SDL does not promise that the back buffer survives
  // a present, so the whole window is drawn each time.
  void present(const uint32_t* frame, int width, int height, const uint32_t*,
               const bool*) override {
    int outputWidth = 0, outputHeight = 0;
    outputSize(outputWidth, outputHeight);
    const PictureLayout layout =
        layoutPicture(outputWidth, outputHeight, width, height, integerScale_);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect source{0, 0, width, height};
    SDL_UpdateTexture(frame_, &source, frame, width * static_cast<int>(sizeof(uint32_t)));
    const SDL_Rect picture{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};

    const int scaledWidth = std::min(width * layout.prescaleX, maxWidth_);
    const int scaledHeight = std::min(height * layout.prescaleY, maxHeight_);
    // The extra step is needed only if whole factors miss the picture's size. In a 1280 x 960
    // output, a 640 x 350 frame is prescaled to 1280 x 700 and then stretched smoothly to 960
    // lines, while a 640 x 480 frame reaches 1280 x 960 exactly and is copied directly.
    const bool twoSteps = layout.smooth && targets_ &&
                          (scaledWidth != picture.w || scaledHeight != picture.h);
    if (twoSteps && (scaled_ == nullptr || scaledWidth != scaledWidth_ ||
                     scaledHeight != scaledHeight_)) {
      if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
      scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                  scaledWidth, scaledHeight);
      scaledWidth_ = scaledWidth;
      scaledHeight_ = scaledHeight;
      if (scaled_ != nullptr) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    }
    // If the target texture could not be created, the frame is stretched straight to the picture
    // without blending, and creation is tried again at the next frame that needs it.
    if (twoSteps && scaled_ != nullptr) {
      SDL_SetRenderTarget(renderer_, scaled_);
      SDL_RenderCopy(renderer_, frame_, &source, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, scaled_, nullptr, &picture);
    } else {
      SDL_RenderCopy(renderer_, frame_, &source, &picture);
    }
    // The place is used as it was given, not worked out again from the current output size, so
    // after a resize the caller has to set a new margin picture.
    if (margin_ != nullptr) {
      const SDL_Rect place{marginPlace_.x, marginPlace_.y, marginPlace_.w, marginPlace_.h};
      SDL_RenderCopy(renderer_, margin_, nullptr, &place);
    }
    SDL_RenderPresent(renderer_);
  }

  void setMarginPicture(const MarginPicture& picture) override {
    // A texture of the same size is reused. An empty picture differs in size from any texture held
    // here, so it also drops the old one, and present then draws no margin.
    if (margin_ != nullptr &&
        (picture.place.w != marginPlace_.w || picture.place.h != marginPlace_.h)) {
      SDL_DestroyTexture(margin_);
      margin_ = nullptr;
    }
    marginPlace_ = picture.place;
    if (picture.place.w <= 0 || picture.place.h <= 0) return;
    if (margin_ == nullptr) {
      margin_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  picture.place.w, picture.place.h);
      if (margin_ == nullptr) return;  // shown without it
      SDL_SetTextureScaleMode(margin_, SDL_ScaleModeNearest);
    }
    SDL_UpdateTexture(margin_, nullptr, picture.pixels.data(),
                      picture.place.w * static_cast<int>(sizeof(uint32_t)));
  }

  const char* name() const override { return name_.c_str(); }

 private:
  SDL_Renderer* renderer_;
  bool integerScale_;
  std::string name_;
  SDL_Texture* frame_ = nullptr;   // one texel per emulated pixel
  SDL_Texture* scaled_ = nullptr;  // the frame scaled up by whole factors
  SDL_Texture* margin_ = nullptr;  // the margin picture, when there is one
  Rect marginPlace_;
  // The size scaled_ was last requested at, compared in present to decide whether it must be made
  // again.
  int scaledWidth_ = 0, scaledHeight_ = 0;
  bool targets_ = false;
  int maxWidth_ = 0, maxHeight_ = 0;
};

}  // namespace

// Takes ownership of the renderer even on failure: when open fails, the presenter's destructor
// destroys it, so the caller must not use it again.
std::unique_ptr<Presenter> makeRendererPresenter(SDL_Window*, SDL_Renderer* renderer,
                                                 bool integerScale, std::string& error) {
  auto presenter = std::make_unique<RendererPresenter>(renderer, integerScale);
  if (!presenter->open(error)) return nullptr;
  return presenter;
}

}  // namespace host::sdl
