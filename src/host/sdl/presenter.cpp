/*
 * Chooses how the window is drawn by trying the candidates in order: an SDL renderer, accelerated
 * unless the environment names one, then the window's own surface, then SDL's software renderer.
 * An accelerated renderer is kept only if drawsInSoftware finds no sign that the CPU does its
 * work.
 */
#include "host/sdl/presenter.h"

#include <cstdlib>
#include <cstring>

namespace host::sdl {
namespace {

// Whether the renderer draws on the CPU: SDL's own software renderer, or OpenGL from a driver
// that rasterises in software (no graphics card, a virtual display).
bool drawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // glGetString answers for the current OpenGL context, so the renderer must already exist here.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* text = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (text == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"}) {
    if (std::strstr(text, software) != nullptr) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Presenter> openPresenter(SDL_Window* window, bool integerScale,
                                         std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  const bool chosen = asked != nullptr && *asked != 0;
  // With a driver named, no flags are demanded, so that a software one can be had too.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, chosen ? 0 : SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr && (chosen || !drawsInSoftware(renderer))) {
    return makeRendererPresenter(window, renderer, integerScale, error);
  }
  // SDL does not allow a window's surface to be used alongside a renderer, so this one must go
  // first.
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (auto presenter = makeSurfacePresenter(window, integerScale, error)) return presenter;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer != nullptr) return makeRendererPresenter(window, renderer, integerScale, error);
  error = std::string("cannot draw in a window: ") + SDL_GetError();
  return nullptr;
}

}  // namespace host::sdl
