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

std::string ClaimingSize(std::string picture, uint32_t side, bool jpeg) {
  auto put16 = [&](size_t at, uint32_t v) { picture[at] = char(v >> 8), picture[at + 1] = char(v); };
  if (!jpeg) {
    for (size_t at : {16u, 20u}) put16(at, side >> 16), put16(at + 2, side & 0xFFFF);  // the IHDR's width, height
    return picture;
  }
  const size_t sof = picture.find("\xFF\xC0");  // baseline frame header: length, precision, height, width
  put16(sof + 5, side);
  put16(sof + 7, side);
  return picture;
}

}  // namespace qb::testing
