// ImageBytes.h -- pictures as encoded bytes, the way a server sends them: for the tests of the HTTP client
// and of the online clients that fetch pictures.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace qb::testing {

std::string EncodeImage(SDL_Surface* surface, bool jpeg = false);  // PNG (or JPEG) bytes; does not free surface
std::string PictureBytes(int w, int h, bool jpeg = false);         // an opaque red w × h picture, encoded
// Those bytes with the header changed to claim side × side pixels (a JPEG's side at most 65535): the picture a
// hostile server sends to make a decoder allocate.
std::string ClaimingSize(std::string picture, uint32_t side, bool jpeg = false);

}  // namespace qb::testing
