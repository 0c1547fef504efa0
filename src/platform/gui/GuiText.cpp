// GuiText.cpp -- SDL_ttf fonts, greedy word wrapping, and the rendered-string cache.
#include "platform/gui/GuiText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>

#include "platform/Types.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/StaticState.h"

namespace qb::platform::guitext {
namespace {

constexpr uint64_t kKeepPasses = 600;  // a string not drawn for ten seconds at 60 fps is rendered again later...
constexpr size_t kKeptAnyway = 128;    // ...once more than this many are kept: a screen cycling its texts renders each once
constexpr size_t kMaxBlocks = 512;     // past this (a label that changes every frame), only recent ones stay

// What identifies a block. The text is only borrowed, so a Key must not outlive the string it was
// made from; Layout uses one just for its lookup.
struct Key {
  std::string_view text;
  int fontSize, wrapWidth, hAlign;
};

// With is_transparent here and in BlockEq, the set can be searched by Key, so a cache hit
// allocates neither a string nor a block.
struct BlockHash {
  using is_transparent = void;
  size_t operator()(const Key& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    return h ^ (static_cast<size_t>(k.fontSize) * 0x9E3779B1u) ^ (static_cast<size_t>(k.wrapWidth) << 20) ^
           static_cast<size_t>(k.hAlign);
  }
  // Goes through the Key overload so that a block and its Key hash alike. The four fields used
  // must not change while the block is in the set, or it could no longer be found.
  size_t operator()(const std::unique_ptr<TextBlock>& b) const {
    return (*this)(Key{b->text, b->fontSize, b->wrapWidth, b->hAlign});
  }
};

// Compares contents rather than pointers, so the set holds at most one block for each text, size,
// wrap width and alignment.
struct BlockEq {
  using is_transparent = void;
  static Key K(const std::unique_ptr<TextBlock>& b) { return {b->text, b->fontSize, b->wrapWidth, b->hAlign}; }
  static bool Same(const Key& x, const Key& y) {
    return x.text == y.text && x.fontSize == y.fontSize && x.wrapWidth == y.wrapWidth && x.hAlign == y.hAlign;
  }
  bool operator()(const std::unique_ptr<TextBlock>& a, const std::unique_ptr<TextBlock>& b) const {
    return Same(K(a), K(b));
  }
  bool operator()(const Key& a, const std::unique_ptr<TextBlock>& b) const { return Same(a, K(b)); }
  bool operator()(const std::unique_ptr<TextBlock>& a, const Key& b) const { return Same(K(a), b); }
};

// An open font closes with the table that holds it, so none is left open at exit.
struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using OpenFont = std::unique_ptr<TTF_Font, FontCloser>;

// Font and cache state. Blocks are made by Layout and dropped by Trim/SetFontPath; fonts are opened on
// first use of a size and closed by SetFontPath.
struct TextState {
  std::string fontPath = "Fonts/DejaVuSans.ttf";
  bool ttfReady = false, ttfFailed = false, fontMissingLogged = false;
  // A null entry counts as an answer: a size that failed is not tried again until SetFontPath
  // clears the map.
  std::map<int, OpenFont> fonts;  // by pixel size; null when the file would not open
  std::unordered_set<std::unique_ptr<TextBlock>, BlockHash, BlockEq> blocks;
  uint64_t pass = 0;
  std::vector<uint32_t> tintScratch;  // TintedTexture's pixels, kept so a label changing colour allocates nothing
};

// The state is built on first use, so it does not depend on the order in which static objects of
// different files are initialised.
TextState& S() {
  static TextState s;
  return s;
}

// Drops the block's textures but leaves its layout and its place in the set. TextBlock has no
// destructor that does this, so it must run before a block is erased.
void ReleaseBlock(TextBlock& b) {
  // A texture of an older renderer died with it; only ours on the live renderer may be destroyed.
  if (b.generation == RenderContext::Generation() && b.renderer == RenderContext::Current()) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    if (b.tinted) SDL_DestroyTexture(b.tinted);
    if (b.stretching) SDL_DestroyTexture(b.stretching);
    for (const Texture2D::ShapedCopy& copy : b.shaped)
      if (copy.texture && copy.generation == RenderContext::Generation()) SDL_DestroyTexture(copy.texture);
  }
  // Cleared in either case, so a pointer that died with its renderer is neither drawn nor
  // destroyed later.
  b.texture = b.tinted = b.stretching = nullptr;
  b.shaped.clear();
}

[[maybe_unused]] const bool kRegistered = RegisterStaticReset([] {
  // The textures must go first, since replacing the state frees the blocks without them. The fonts
  // close by themselves through FontCloser.
  for (auto& b : S().blocks) ReleaseBlock(*b);
  bool ready = S().ttfReady;
  S() = TextState{};
  S().ttfReady = ready;  // TTF stays initialised; it holds no per-test state
});

TTF_Font* Font(int size) {
  TextState& s = S();
  // The map is keyed by the clamped size, so sizes 0 and 1 share one font.
  size = std::clamp(size, 1, 512);
  if (auto it = s.fonts.find(size); it != s.fonts.end()) return it->second.get();
  // A failed start is remembered, so SDL_ttf is not started and the error not logged again for
  // each string.
  if (!s.ttfReady && !s.ttfFailed) {
    s.ttfReady = TTF_WasInit() || TTF_Init() == 0;
    s.ttfFailed = !s.ttfReady;
    if (s.ttfFailed) Log::Error(std::string("GUI: Failed to start SDL_ttf: ") + TTF_GetError());
  }
  TTF_Font* font = nullptr;
  if (s.ttfReady) {
    std::optional<std::string> file = Resources::Resolve(s.fontPath, {".ttf"});
    font = file ? TTF_OpenFont(file->c_str(), size) : nullptr;
    // Logged once per font path, not once per size.
    if (!font && !s.fontMissingLogged) {
      s.fontMissingLogged = true;
      Log::Error("GUI: Failed to open font '" + s.fontPath + "'");
    }
  }
  s.fonts[size].reset(font);
  return font;
}

// Bytes of the UTF-8 character at this place, told from its lead byte: 0xC3 gives 2, 0xE2 gives 3,
// 0xF0 gives 4. A stray byte counts as 1 so that loops still advance, and a sequence cut off by
// the end is shortened to what is there. The place must lie inside the text.
size_t CharLength(std::string_view text, size_t at) {
  auto c = static_cast<unsigned char>(text[at]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, text.size() - at);
}

// Width of text in pixels; without a font, a rough 0.6 em per character keeps layouts sane.
int Measure(TTF_Font* font, int size, std::string_view text) {
  if (text.empty()) return 0;
  if (!font) {
    int chars = 0;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) ++chars;
    // Five characters at size 14 come to 42 pixels.
    return static_cast<int>(chars * size * 0.6f);
  }
  // SDL_ttf wants a terminated string, and a view into the middle of a text has no terminator of
  // its own.
  std::string z(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, z.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Greedy wrapping of one paragraph (no "\n" inside) at width; a word wider than the width is broken
// between characters.
void WrapParagraph(TextBlock& b, TTF_Font* font, size_t begin, size_t end) {
  std::string_view all = b.text;
  auto width = [&](size_t from, size_t to) { return Measure(font, b.fontSize, all.substr(from, to - from)); };
  size_t lineStart = begin;
  while (true) {
    // Ends the paragraph with whatever remains. An empty paragraph has width 0 and lands here as
    // well, so a blank line still gets an entry and its height.
    if (b.wrapWidth <= 0 || width(lineStart, end) <= b.wrapWidth) {
      b.lines.push_back({lineStart, end - lineStart, width(lineStart, end)});
      return;
    }
    size_t best = lineStart;  // end of the longest fitting run of whole words
    // Tries each space as the end of the line. At 6 pixels a character and a wrap width of 50,
    // "one two three" fits up to the first space (18) and the second (42), so "one two" becomes a
    // line and "three" starts the next.
    for (size_t sp = all.find(' ', lineStart); sp != std::string_view::npos && sp < end; sp = all.find(' ', sp + 1)) {
      if (width(lineStart, sp) > b.wrapWidth) break;
      best = sp;
    }
    size_t next = best + 1;
    if (best == lineStart) {  // not even one word fits: take as many characters as fit, at least one
      // The first character is taken even when it is wider than the wrap width; otherwise the line
      // would be empty and the loop would never advance.
      best = lineStart + CharLength(all, lineStart);
      for (size_t i = best; i < end; i += CharLength(all, i)) {
        size_t after = i + CharLength(all, i);
        if (width(lineStart, after) > b.wrapWidth) break;
        best = after;
      }
      // The break falls inside a word, so there is no space to step over as there is after a whole
      // word.
      next = best;
    }
    b.lines.push_back({lineStart, best - lineStart, width(lineStart, best)});
    lineStart = next;
    while (lineStart < end && all[lineStart] == ' ') ++lineStart;
    // Spaces left over at the end of the paragraph do not make another line.
    if (lineStart >= end) return;
  }
}

// Fills lines, width and height of a fresh block. It appends and takes maxima, so it must not run
// twice on the same one.
void BuildLayout(TextBlock& b) {
  TTF_Font* font = Font(b.fontSize);
  b.lineSkip = font ? TTF_FontLineSkip(font) : static_cast<int>(b.fontSize * 1.2f);
  size_t start = 0;
  while (true) {
    size_t nl = b.text.find('\n', start);
    size_t end = nl == std::string::npos ? b.text.size() : nl;
    // Drops the carriage return of a CRLF ending, which would otherwise be measured and drawn.
    size_t trimmed = end > start && b.text[end - 1] == '\r' ? end - 1 : end;
    WrapParagraph(b, font, start, trimmed);
    // Tested after the paragraph is added, so empty text has one line and "a\n" has two, the
    // second empty.
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  for (const Line& l : b.lines) b.width = std::max(b.width, l.width);
  b.height = static_cast<int>(b.lines.size()) * b.lineSkip;
}

// Draws the lines in white onto one surface, which the caller must free. Width and height are at
// least 1 because empty text measures 0 wide.
SDL_Surface* Render(const TextBlock& b, TTF_Font* font) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, b.width), std::max(1, b.height), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  // The transparent pixels are white too, so filtering at the glyph edges mixes in no dark colour.
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  int y = 0;
  for (const Line& l : b.lines) {
    if (l.length > 0) {
      std::string z = b.text.substr(l.begin, l.length);
      if (SDL_Surface* line = TTF_RenderUTF8_Blended(font, z.c_str(), SDL_Color{255, 255, 255, 255})) {
        // In a block 100 wide, a line of 40 starts at 30 when centred and at 60 when
        // right-aligned.
        int x = b.hAlign == 1 ? (b.width - line->w) / 2 : b.hAlign == 2 ? b.width - line->w : 0;
        SDL_Rect dst{x, y, line->w, line->h};
        // Without blending, the blit copies the glyphs' alpha as it is.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, out, &dst);
        SDL_FreeSurface(line);
      }
    }
    y += b.lineSkip;
  }
  return out;
}

}  // namespace

TextBlock& Layout(std::string_view text, int fontSize, int wrapWidth, int hAlign) {
  TextState& s = S();
  auto it = s.blocks.find(Key{text, fontSize, wrapWidth, hAlign});
  if (it == s.blocks.end()) {
    // The key fields are filled before the insert, which hashes them. Holding blocks by pointer
    // keeps references to them valid when the set grows.
    auto block = std::make_unique<TextBlock>();
    block->text = std::string(text);
    block->fontSize = fontSize;
    block->wrapWidth = wrapWidth;
    block->hAlign = hAlign;
    BuildLayout(*block);
    it = s.blocks.insert(std::move(block)).first;
  }
  (*it)->lastUsed = s.pass;
  return **it;
}

SDL_Texture* TextureFor(TextBlock& b, SDL_Renderer* renderer) {
  // A new renderer may sit at the address of an old one, so the generation is compared as well.
  if (b.texture && (b.renderer != renderer || b.generation != RenderContext::Generation())) {
    b.texture = b.tinted = b.stretching = nullptr;  // they died with their renderer
    b.shaped.clear();
  }
  if (b.texture || !renderer || b.lines.empty()) return b.texture;
  TTF_Font* font = Font(b.fontSize);
  if (!font) return nullptr;
  SDL_Surface* surface = Render(b, font);
  if (!surface) return nullptr;
  b.texture = SDL_CreateTextureFromSurface(renderer, surface);
  // Copied row by row because a surface's pitch may be larger than its width times 4. The copies
  // made later rely on these pixels being packed, with a pitch of exactly that.
  b.whitePixels.resize(size_t(surface->w) * size_t(surface->h));
  const auto* rows = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(b.whitePixels.data() + size_t(y) * surface->w, rows + y * surface->pitch, size_t(surface->w) * 4);
  SDL_FreeSurface(surface);
  if (!b.texture) return nullptr;
  SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
  b.renderer = renderer;
  b.generation = RenderContext::Generation();
  return b.texture;
}

SDL_Texture* TintedTexture(TextBlock& b, SDL_Renderer* renderer, uint8_t r, uint8_t g, uint8_t bl, uint8_t a) {
  // Comes first because it fills whitePixels and forgets a tinted texture that belonged to an
  // older renderer.
  if (!TextureFor(b, renderer)) return nullptr;
  const uint8_t want[4] = {r, g, bl, a};
  uint32_t colour = 0;
  // Both colours are compared as the same four bytes in memory, so byte order does not matter.
  std::memcpy(&colour, want, 4);
  if (b.tinted && b.tintedColour == colour) return b.tinted;
  const int w = std::max(1, b.width), h = std::max(1, b.height);
  // The texture is made once and then refilled for each new colour.
  if (!b.tinted) {
    b.tinted = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!b.tinted) return nullptr;
    SDL_SetTextureBlendMode(b.tinted, SDL_BLENDMODE_BLEND);
  }
  std::vector<uint32_t>& pixels = S().tintScratch;
  pixels.resize(b.whitePixels.size());
  const Color32 tint{r, g, bl, a};
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint8_t px[4];
    std::memcpy(px, &b.whitePixels[i], 4);
    const Color32 c = Color32{px[0], px[1], px[2], px[3]} * tint;
    const uint8_t out[4] = {c.r, c.g, c.b, c.a};
    std::memcpy(&pixels[i], out, 4);
  }
  SDL_UpdateTexture(b.tinted, nullptr, pixels.data(), w * 4);
  b.tintedColour = colour;
  return b.tinted;
}

SDL_Texture* StretchingTexture(TextBlock& b, SDL_Renderer* renderer) {
  if (!TextureFor(b, renderer)) return nullptr;
  // Needs no refill, since the white pixels do not change while the block lives.
  if (b.stretching) return b.stretching;
  const int w = std::max(1, b.width), h = std::max(1, b.height);
  b.stretching = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!b.stretching) return nullptr;
  SDL_SetTextureBlendMode(b.stretching, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(b.stretching, nullptr, b.whitePixels.data(), w * 4);
  return b.stretching;
}

// Pass numbers must not run backwards: Trim subtracts without sign, so a block stamped later than
// the current pass would look very old and be dropped.
void SetPassNumber(uint64_t pass) { S().pass = pass; }

void Trim() {
  TextState& s = S();
  bool crowded = s.blocks.size() > kMaxBlocks;
  // With 200 blocks, only passes divisible by 64 scan; with 600, each call does.
  if (!crowded && (s.pass % 64 != 0 || s.blocks.size() <= kKeptAnyway)) return;  // a scan now and then is plenty
  // When crowded, only blocks used in this pass or the one before it survive.
  const uint64_t keep = crowded ? 2 : kKeepPasses;
  std::erase_if(s.blocks, [&](const std::unique_ptr<TextBlock>& b) {
    if (s.pass - b->lastUsed < keep) return false;
    ReleaseBlock(*b);
    return true;
  });
}

size_t Count() { return S().blocks.size(); }

void SetFontPath(const std::string& resourcePath) {
  if (resourcePath == S().fontPath) return;
  // The old layouts were measured with the old font, so they go along with their textures. Setting
  // the same path again returns above and keeps everything.
  for (auto& b : S().blocks) ReleaseBlock(*b);
  S().blocks.clear();
  S().fonts.clear();
  S().fontPath = resourcePath;
  S().fontMissingLogged = false;
}

}  // namespace qb::platform::guitext
