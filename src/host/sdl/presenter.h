// Putting the emulated picture into the window. Two ways, chosen when the window opens:
//   - through an SDL renderer on the graphics card: the picture is a texture, scaled up by whole
//     factors into a second texture and drawn from there with linear filtering;
//   - on the CPU into the window's own pixels, where no graphics card does the work (OpenGL
//     drawn in software costs many times more than the picture itself): only the parts of the
//     picture that changed are scaled and sent to the screen.
// Both show the same picture in the same place (picture_layout.h), and beside it, in the margin,
// any picture of the window's own (margin_text.h).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/sdl/margin_text.h"
#include "host/sdl/picture_layout.h"

namespace host::sdl {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The size of the window's drawing area, in pixels.
  virtual void outputSize(int& width, int& height) = 0;
  // Shows a frame of width x height. `previous` is the frame shown last, of the same size, or
  // nullptr when the whole window must be drawn again; `changedRows`, when given with it, says
  // which of its rows may differ from the frame's (one per row).
  virtual void present(const uint32_t* frame, int width, int height, const uint32_t* previous,
                       const bool* changedRows = nullptr) = 0;
  // What the window shows beside the picture from the next present on (none at first): the
  // caller places it in the margin of the window's present size.
  virtual void setMarginPicture(const MarginPicture& picture) = 0;
  // The window changed size, or went to or from full screen.
  virtual void windowResized() {}
  virtual const char* name() const = 0;
};

// The presenter for this window: the graphics card's renderer, or the CPU when the only
// renderer there is draws in software. SDL_RENDER_DRIVER, when set, names the renderer to use
// whatever it is. nullptr with a reason in `error` when neither works.
std::unique_ptr<Presenter> openPresenter(SDL_Window* window, bool integerScale,
                                         std::string& error);

std::unique_ptr<Presenter> makeRendererPresenter(SDL_Window* window, SDL_Renderer* renderer,
                                                 bool integerScale, std::string& error);
std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, bool integerScale,
                                                std::string& error);

}  // namespace host::sdl
