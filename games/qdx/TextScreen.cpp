// TextScreen.cpp -- the character grid, its text frame and its small pixel picture.
#include "qdx/TextScreen.h"

#include <algorithm>
#include <cstring>

#include "core/Font.h"

namespace qb::games::qdx {
namespace {

// Small letters drawn for the three-pixel cells: the library font has capitals only, and the
// dungeon tells a rat "r" from a troll "T" by case. Seven rows of three columns each.
constexpr const char* kSmallLetters[26][7] = {
    {"...", "...", "##.", "..#", ".##", "#.#", ".##"}, {"#..", "#..", "##.", "#.#", "#.#", "#.#", "##."},
    {"...", "...", ".##", "#..", "#..", "#..", ".##"}, {"..#", "..#", ".##", "#.#", "#.#", "#.#", ".##"},
    {"...", "...", ".#.", "#.#", "###", "#..", ".##"}, {".##", "#..", "###", "#..", "#..", "#..", "#.."},
    {"...", ".##", "#.#", "#.#", ".##", "..#", "##."}, {"#..", "#..", "##.", "#.#", "#.#", "#.#", "#.#"},
    {".#.", "...", "##.", ".#.", ".#.", ".#.", "###"}, {"..#", "...", ".##", "..#", "..#", "#.#", ".#."},
    {"#..", "#..", "#.#", "##.", "#..", "##.", "#.#"}, {"##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"},
    {"...", "...", "#.#", "###", "###", "#.#", "#.#"}, {"...", "...", "##.", "#.#", "#.#", "#.#", "#.#"},
    {"...", "...", ".#.", "#.#", "#.#", "#.#", ".#."}, {"...", "##.", "#.#", "#.#", "##.", "#..", "#.."},
    {"...", ".##", "#.#", "#.#", ".##", "..#", "..#"}, {"...", "...", "#.#", "##.", "#..", "#..", "#.."},
    {"...", "...", ".##", "#..", ".#.", "..#", "##."}, {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"},
    {"...", "...", "#.#", "#.#", "#.#", "#.#", ".##"}, {"...", "...", "#.#", "#.#", "#.#", ".#.", ".#."},
    {"...", "...", "#.#", "#.#", "###", "###", "#.#"}, {"...", "...", "#.#", "#.#", ".#.", "#.#", "#.#"},
    {"...", "#.#", "#.#", "#.#", ".##", "..#", "##."}, {"...", "...", "###", "..#", ".#.", "#..", "###"},
};

// Signs the folding below would blur into bars, drawn for three columns instead.
struct SmallSign {
  char code;
  // Each row needs at least three characters, since Set reads columns 0 to 2; '#' is ink.
  const char* rows[7];
};
constexpr SmallSign kSmallSigns[] = {
    {'>', {"...", "#..", ".#.", "..#", ".#.", "#..", "..."}}, {'<', {"...", "..#", ".#.", "#..", ".#.", "..#", "..."}},
    {'(', {"..#", ".#.", "#..", "#..", "#..", ".#.", "..#"}}, {')', {"#..", ".#.", "..#", "..#", "..#", ".#.", "#.."}},
    {'[', {"##.", "#..", "#..", "#..", "#..", "#..", "##."}}, {']', {".##", "..#", "..#", "..#", "..#", "..#", ".##"}},
    {'|', {".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."}}, {'@', {"...", ".#.", "#.#", "###", "##.", "#..", ".##"}},
};

// Three-pixel-wide glyphs, so a 4-pixel cell keeps a one-pixel gap between characters: folded from
// the library font (its middle three columns merged); small letters and a few signs from the tables above.
struct MiniFont {
  // One entry for each byte value, so any cell byte is a valid index; codes that are never filled
  // in stay blank. In a row, bit 4 is the left pixel, 2 the middle and 1 the right.
  std::array<std::array<uint8_t, 7>, 256> rows{};
  MiniFont() {
    for (int c = 33; c < 127; ++c) {
      const uint8_t* g = GlyphRowsFor(static_cast<char>(c));
      for (int r = 0; r < 7; ++r) {
        uint8_t b = g[r];
        // The five font columns sit in the top five bits, and any ink in the middle three becomes
        // one pixel. So 0x88, both sides set, gives 5, and 0x20, the centre alone, gives 2.
        uint8_t left = (b & 0x80) ? 4 : 0, mid = (b & 0x70) ? 2 : 0, right = (b & 0x08) ? 1 : 0;
        rows[static_cast<size_t>(c)][static_cast<size_t>(r)] = left | mid | right;
      }
    }
    // Must follow the loop above, because these drawings overwrite the folded glyphs.
    for (int l = 0; l < 26; ++l) Set('a' + l, kSmallLetters[l]);
    for (const auto& s : kSmallSigns) Set(s.code, s.rows);
  }
  void Set(int code, const char* const* art) {
    for (int r = 0; r < 7; ++r)
      rows[static_cast<size_t>(code)][static_cast<size_t>(r)] = static_cast<uint8_t>(
          (art[r][0] == '#' ? 4 : 0) | (art[r][1] == '#' ? 2 : 0) | (art[r][2] == '#' ? 1 : 0));
  }
};

const MiniFont& Mini() {
  // Built on the first call and kept, so the folding is done once and does not depend on the order
  // in which globals are initialised.
  static const MiniFont font;
  return font;
}

uint32_t Rgb(double r, double g, double b) {
  // Clamping keeps a channel from spilling into its neighbour, and adding 0.5 rounds to nearest:
  // 0.6 becomes 153.
  auto c = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Blends each 8-bit channel separately; t = 0 gives a and t = 1 gives b. Halfway between 0x9A and
// 0x0C, 154 and 12, is 83.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int s) {
    double x = ((a >> s) & 255) * (1 - t) + ((b >> s) & 255) * t;
    return static_cast<uint32_t>(x + 0.5) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

}  // namespace

void TextScreen::Clear(uint8_t attr) {
  // A cell is two bytes, the character and then its attribute, hence the step of 2.
  for (size_t i = 0; i < cells_.size(); i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = attr;
  }
}

void TextScreen::Put(int col, int row, char c, uint8_t attr) {
  // Cells off the grid are dropped here, so Print and Fill can run over an edge without checks of
  // their own. The column test also stops text from wrapping into the next row.
  if (col < 0 || col >= kCols || row < 0 || row >= kRows) return;
  size_t k = static_cast<size_t>(row * kCols + col) * 2;
  cells_[k] = static_cast<uint8_t>(c);
  cells_[k + 1] = attr;
}

// Returns the column after the text, even when part of it was clipped, so that calls can be
// chained along a row.
int TextScreen::Print(int col, int row, std::string_view text, uint8_t attr) {
  for (char c : text) Put(col++, row, c, attr);
  return col;
}

void TextScreen::Fill(int col, int row, int w, int h, char c, uint8_t attr) {
  for (int y = row; y < row + h; ++y)
    for (int x = col; x < col + w; ++x) Put(x, y, c, attr);
}

char TextScreen::CharAt(int col, int row) const {
  // Off the grid reads as a space, and AttrAt likewise gives 0, so callers need not test the
  // position.
  if (col < 0 || col >= kCols || row < 0 || row >= kRows) return ' ';
  return static_cast<char>(cells_[static_cast<size_t>(row * kCols + col) * 2]);
}

uint8_t TextScreen::AttrAt(int col, int row) const {
  if (col < 0 || col >= kCols || row < 0 || row >= kRows) return 0;
  return cells_[static_cast<size_t>(row * kCols + col) * 2 + 1];
}

// Lays down the header, a zero byte and then the cells. A frame that is too small is left
// untouched and reported as false; bytes after the cells are not cleared.
bool TextScreen::WriteFrame(std::span<uint8_t> frame) const {
  if (frame.size() < kTextFrameBytes) return false;
  std::memcpy(frame.data(), kTextHeader.data(), kTextHeader.size());
  frame[kTextHeader.size()] = 0;
  std::memcpy(frame.data() + kCellsOffset, cells_.data(), cells_.size());
  return true;
}

bool IsTextFrame(std::span<const uint8_t> frame) {
  // The size is tested first so that the comparison can't read past a short frame.
  return frame.size() >= kTextFrameBytes && std::memcmp(frame.data(), kTextHeader.data(), kTextHeader.size()) == 0;
}

namespace {

// Limits the width of a picture, because RenderCellsRgba holds one row in a fixed array of this
// size.
constexpr int kMaxRow = 1024;

// One pixel row of the grid's picture: row y of a w-wide picture (w <= kMaxRow), each pixel
// colours[index] for its text colour index; pixels outside the grid are colours[0] (black).
template <typename T>
void GridRow(const uint8_t* __restrict cells, int w, int h, int y, const T* __restrict colours, T* __restrict out) {
  // Centres the grid. Both values go negative when the picture is smaller than the grid, which
  // crops it on both sides: a width of 300 gives left = -10.
  int left = (w - kCols * kCellW) / 2, top = (h - kRows * kCellH) / 2;
  if (y < top || y >= top + kRows * kCellH) {
    std::fill(out, out + w, colours[0]);
    return;
  }
  // The clamps turn a negative margin into an empty fill and keep both ends inside the row.
  std::fill(out, out + std::clamp(left, 0, w), colours[0]);
  std::fill(out + std::clamp(left + kCols * kCellW, 0, w), out + w, colours[0]);
  int row = (y - top) / kCellH, gy = (y - top) % kCellH - 2;  // ink rows 2..8, a pixel of gap around
  const MiniFont& font = Mini();
  const uint8_t* cell = cells + static_cast<size_t>(row * kCols) * 2;
  for (int col = 0; col < kCols; ++col, cell += 2) {
    // The low four bits of the attribute are the ink and the high four the background, so 0x1F is
    // colour 15 on colour 1.
    T fg = colours[cell[1] & 15], bg = colours[cell[1] >> 4];
    uint8_t bits = gy >= 0 && gy < 7 ? font.rows[cell[0]][static_cast<size_t>(gy)] : 0;
    int px = left + col * kCellW;
    // Whole cells are written directly; only those cut by the picture's edge pay for a test on
    // each pixel.
    if (px >= 0 && px + kCellW <= w) {
      out[px] = bits & 4 ? fg : bg, out[px + 1] = bits & 2 ? fg : bg, out[px + 2] = bits & 1 ? fg : bg;
      out[px + 3] = bg;
    } else {
      for (int x = 0; x < kCellW; ++x)
        if (px + x >= 0 && px + x < w) out[px + x] = x < 3 && (bits & (4 >> x)) ? fg : bg;
    }
  }
}

}  // namespace

// Writes w * h palette indices, so pixels must have that much room and must not overlap cells. Bad
// sizes leave it untouched, while too few cells give an all-zero picture.
void RasterizeCells(std::span<const uint8_t> cells, uint8_t* pixels, int w, int h) {
  if (!pixels || w <= 0 || h <= 0 || w > kMaxRow) return;
  if (cells.size() < kCellBytes) {
    std::memset(pixels, 0, static_cast<size_t>(w) * static_cast<size_t>(h));
    return;
  }
  // Text colours are palette entries 0 to 15, so the index is stored as it is.
  static constexpr uint8_t kIdentity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int y = 0; y < h; ++y)
    GridRow(cells.data(), w, h, y, kIdentity, pixels + static_cast<size_t>(y) * static_cast<size_t>(w));
}

void RenderCellsRgba(std::span<const uint8_t> cells, const Palette& palette, int w, int h, uint8_t* rgba, int span) {
  if (!rgba || span <= 0 || w <= 0 || h <= 0 || w > kMaxRow || cells.size() < kCellBytes) return;
  // Each text colour once as the four bytes r, g, b, a in memory order.
  uint32_t colours[16];
  for (size_t i = 0; i < 16; ++i) {
    uint8_t px[4] = {static_cast<uint8_t>(palette[i] >> 16), static_cast<uint8_t>(palette[i] >> 8),
                     static_cast<uint8_t>(palette[i]), 255};
    // Copying bytes rather than shifting into an integer keeps the r, g, b, a order on any
    // machine.
    std::memcpy(&colours[i], px, 4);
  }
  std::array<uint32_t, kMaxRow> row{};
  // The output is treated as span pixels wide and at most span rows high. A larger picture loses
  // its right and bottom parts, but GridRow still fills all w pixels of the row buffer.
  int shownW = std::min(w, span), shownH = std::min(h, span);
  for (int y = 0; y < shownH; ++y) {
    GridRow(cells.data(), w, h, y, colours, row.data());
    std::memcpy(rgba + static_cast<size_t>(y) * static_cast<size_t>(span) * 4, row.data(), static_cast<size_t>(shownW) * 4);
  }
}

const Palette& QdxPalette() {
  static const Palette palette = [] {
    Palette p = DefaultPalette();
    // The text colours as the shell's text mode shows them.
    const double text[16][3] = {{0, 0, 0},       {0, 0, 0.6},     {0, 0.6, 0},     {0, 0.6, 0.6},
                                {0.6, 0, 0},     {0.6, 0, 0.6},   {0.6, 0.6, 0},   {0.6, 0.6, 0.6},
                                {0.3, 0.3, 0.3}, {0.3, 0.3, 1},   {0.3, 1, 0.3},   {0.3, 1, 1},
                                {1, 0.3, 0.3},   {1, 0, 1},       {1, 1, 0},       {1, 1, 1}};
    for (int i = 0; i < 16; ++i) p[static_cast<size_t>(i)] = Rgb(text[i][0], text[i][1], text[i][2]);
    // Index 0 is the lightest stone and 15 the darkest; the title code lights a pixel by lowering
    // its index. Dividing by 15.0 makes the last entry exactly the dark end.
    for (int i = 0; i < 16; ++i) p[qpal::kStone + static_cast<size_t>(i)] = Mix(0x9A9AB4, 0x0C0C16, i / 15.0);
    const uint32_t fire[] = {0xFFFFE0, 0xFFF6A0, 0xFFE860, 0xFFD030, 0xFFB020, 0xFF9010, 0xF87008, 0xE85004,
                             0xD03802, 0xB82800, 0x9C1C00, 0x801400, 0x640E00, 0x4C0800, 0x340400, 0x200200};
    // Fire runs from near white to near black, so the flame darkens as its index rises with
    // height.
    for (int i = 0; i < 16; ++i) p[qpal::kFire + static_cast<size_t>(i)] = fire[i];
    for (int i = 0; i < 8; ++i) p[qpal::kWood + static_cast<size_t>(i)] = Mix(0xA06A38, 0x2A160A, i / 7.0);
    return p;
  }();
  return palette;
}

}  // namespace qb::games::qdx
