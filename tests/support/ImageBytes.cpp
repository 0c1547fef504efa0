// ImageBytes.cpp -- encoding test pictures in memory with SDL_image.
#include "support/ImageBytes.h"

#include <SDL.h>
#include <SDL_image.h>

namespace qb::testing {

std::string EncodeImage(SDL_Surface* surface, bool jpeg) {
  std::string buffer(size_t(surface->w) * size_t(surface->h) * 4 + 4096, '\0');  // more than any encoding takes
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  jpeg ? IMG_SaveJPG_RW(surface, rw, 0, 90) : IMG_SavePNG_RW(surface, rw, 0);
  buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  return buffer;
}

std::string PictureBytes(int w, int h, bool jpeg) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
  std::string bytes = EncodeImage(surface, jpeg);
  SDL_FreeSurface(surface);
  return bytes;
}

}  // namespace qb::testing
