// GuiText.h -- the GUI's text: fonts by pixel size, line breaking, and a cache of rendered strings keyed by
// (text, size, wrap width, alignment), white so the draw tints them. Only Gui.cpp uses it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture2D.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace qb::platform::guitext {

struct Line {
  size_t begin = 0, length = 0;  // bytes of TextBlock::text
  int width = 0;
};

// A laid-out string. Lines are aligned within the block's width (0 left, 1 centre, 2 right).
struct TextBlock {
  std::string text;
  int fontSize = 0, wrapWidth = 0, hAlign = 0;
  std::vector<Line> lines;
  int width = 0, height = 0, lineSkip = 0;
  SDL_Texture* texture = nullptr;  // made on first draw; owned by the cache
  SDL_Renderer* renderer = nullptr;
  uint64_t generation = 0;         // RenderContext generation of texture
  // The white rendering kept on the CPU, and one copy of it in the colour last asked for (see TintedTexture).
  std::vector<uint32_t> whitePixels;
  SDL_Texture* tinted = nullptr;
  uint32_t tintedColour = 0;       // RGBA, bytes in memory order
  SDL_Texture* stretching = nullptr;  // see StretchingTexture
  // Stretched and tinted copies, one per size and tint a pulse draws it at, filled by GuiDraw.cpp.
  std::vector<Texture2D::ShapedCopy> shaped;
  uint64_t shapedUses = 0;
  uint64_t lastUsed = 0;           // pass number of the last use
};

// The cached layout; wrapWidth 0 breaks only at "\n". Valid until the next Trim or SetFont.
TextBlock& Layout(std::string_view text, int fontSize, int wrapWidth, int hAlign);
// The block's texture on renderer, rendered on first use; null when no font could be opened.
SDL_Texture* TextureFor(TextBlock& block, SDL_Renderer* renderer);
// The same text already in a colour (r, g, b, a bytes): the white pixels multiplied by it, made again only
// when the colour changes. The software renderer's colour-modulated copies are far slower than plain ones.
SDL_Texture* TintedTexture(TextBlock& block, SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// The white text once more, for the draws that stretch it (tinted by colour modulation). SDL's software blitter
// makes a texture's blit anew, allocating, whenever the texture goes from unstretched copies to stretched ones or
// back, as one texture would each time a pulsing label passed through its own size.
SDL_Texture* StretchingTexture(TextBlock& block, SDL_Renderer* renderer);

void SetPassNumber(uint64_t pass);  // stamps blocks used from now on
void Trim();                        // drops blocks unused for a while
size_t Count();
void SetFontPath(const std::string& resourcePath);  // closes fonts and drops every block

}  // namespace qb::platform::guitext
