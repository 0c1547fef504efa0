// ContactSheet.cpp -- lays previews out in a grid. Each picture tile cycles through the GUI's background colours
// so a picture that vanishes on one of them shows up at once; waveforms are drawn as min/max columns.
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

namespace qb::assetgen {
namespace {

// Builds preview images in memory and keeps no state between calls. ComposedPads fetches single
// pictures through the caller's lookup, assembles them, and returns them in the form ContactSheet
// takes. Both sheet functions size the sheet from the entry count, fill its ground, then turn each
// index into a column and row to place a drawing and its label.
constexpr Rgba kBackgrounds[] = {
    {0.10f, 0.10f, 0.10f, 1}, {0.16f, 0.16f, 0.16f, 1}, {0, 0.08f, 0.16f, 1}, {0, 0.12f, 0.24f, 1}, {0, 0, 0, 1}};

// The part of a resource path after the last "/", shortened so it fits under a tile.
std::string ShortLabel(const std::string& label, size_t most) {
  // With no "/" the search gives npos, and npos + 1 wraps to 0, so the whole label is kept.
  std::string s = label.substr(label.find_last_of('/') + 1);
  // The "~" counts towards the limit: with most = 26, a 30-character name becomes 25 characters
  // plus "~". `most` must be at least 1.
  if (s.size() > most) s = s.substr(0, most - 1) + "~";
  return s;
}

Image Turned(const Image& piece, int count) {
  Image out(piece.width(), piece.height());
  for (int i = 0; i < count; ++i) out.Draw(piece.Rotated(360.0f * float(i) / float(count)), 0, 0);
  return out;
}

}  // namespace

std::vector<Labelled> ComposedPads(const std::function<const Image&(const std::string&)>& find) {
  std::vector<Labelled> out;
  out.push_back({"pad 4 (composed)", Turned(find("Textures/uibuttons/20140704_4way_dpad_squared"), 4)});
  out.push_back({"pad 8 (composed)", Turned(find("Textures/uibuttons/20140704_8way_dpad_rounded"), 8)});
  const Image key = find("Textures/uibuttons/20140707_rect_rounded25").Resized(85, 85);
  const Image arrow = find("Textures/uibuttons/20131203_pure_arrow_up").Resized(85, 85);
  // Cells run clockwise from the top middle, so index i matches an arrow turned by i * 45 degrees:
  // i = 2 is the right middle cell at 90. The centre cell stays empty, and three 85-pixel cells
  // fill 255 of the 256 pixels.
  constexpr int kCells[8][2] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
  Image keypad(256, 256);
  for (int i = 0; i < 8; ++i) {
    keypad.Draw(key, kCells[i][0] * 85, kCells[i][1] * 85);
    keypad.Draw(arrow.Rotated(45.0f * float(i)), kCells[i][0] * 85, kCells[i][1] * 85);
  }
  out.push_back({"keypad (composed)", keypad});
  return out;
}

Image ContactSheet(const std::vector<Labelled>& pictures, const std::string& labelFont) {
  constexpr int kTile = 176, kBox = 150, kLabel = 22, kColumns = 8;
  // Rounds up, so 9 pictures need (9 + 7) / 8 = 2 rows. An empty list gives 0, which the max below
  // raises to one blank row.
  const int rows = (int(pictures.size()) + kColumns - 1) / kColumns;
  Image sheet(kColumns * kTile, std::max(1, rows) * (kTile + kLabel));
  sheet.FillAll({0.05f, 0.05f, 0.05f, 1});
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int col = int(i) % kColumns, row = int(i) / kColumns;
    const int x = col * kTile, y = row * (kTile + kLabel);
    Image tile(kTile - 4, kTile - 4);
    tile.FillAll(kBackgrounds[i % 5]);
    const Image& p = pictures[i].image;
    // The smaller ratio keeps the proportions inside the 150-pixel box. A 512 x 128 picture gets k
    // = 0.293 and becomes 150 x 37; a 32 x 32 one is enlarged to 150 x 150.
    const float k = std::min(float(kBox) / float(p.width()), float(kBox) / float(p.height()));
    const int w = std::max(1, int(float(p.width()) * k)), h = std::max(1, int(float(p.height()) * k));
    tile.Draw(p.Resized(w, h), (tile.width() - w) / 2, (tile.height() - h) / 2);
    sheet.Draw(tile, x + 2, y + 2);
    sheet.Text(labelFont, 12, ShortLabel(pictures[i].label, 26), {float(x + kTile / 2), float(y + kTile + kLabel / 2 - 2)},
               {0.85f, 0.85f, 0.85f, 1});
  }
  return sheet;
}

Image WaveformSheet(const std::vector<Waveform>& sounds, const std::string& labelFont) {
  constexpr int kW = 300, kH = 90, kLabel = 18, kColumns = 5;
  const int rows = (int(sounds.size()) + kColumns - 1) / kColumns;
  Image sheet(kColumns * kW, std::max(1, rows) * (kH + kLabel));
  sheet.FillAll({0.08f, 0.08f, 0.10f, 1});
  for (size_t i = 0; i < sounds.size(); ++i) {
    const int x0 = int(i) % kColumns * kW, y0 = int(i) / kColumns * (kH + kLabel);
    const auto& s = sounds[i].samples;
    const float mid = float(y0 + kLabel + kH / 2), half = float(kH / 2 - 4);
    sheet.FillRect(x0 + 6, int(mid), kW - 12, 1, {0.3f, 0.3f, 0.35f, 1});
    // The horizontal scale is one second across the tile, so lengths compare between sounds.
    const double perColumn = 48000.0 / (kW - 12);
    for (int c = 0; c < kW - 12; ++c) {
      // Each column starts at the sample where the previous one ended, so none is skipped although
      // 48000 / 288 is not whole: 0 to 166, then 166 to 333. Samples past the first second are not
      // drawn.
      const size_t from = size_t(c * perColumn), to = std::min(s.size(), size_t((c + 1) * perColumn));
      if (from >= s.size()) break;
      // Starting both at 0 makes every column touch the middle line, even where all its samples
      // lie on one side.
      float lo = 0, hi = 0;
      for (size_t j = from; j < to; ++j) lo = std::min(lo, s[j]), hi = std::max(hi, s[j]);
      // Rounds outward so small peaks stay visible. Full scale reaches 41 pixels either side of
      // the middle; silence gives top == bottom, and the minimum height of 1 still marks it.
      const int top = int(std::floor(mid - hi * half)), bottom = int(std::ceil(mid - lo * half));
      sheet.FillRect(x0 + 6 + c, top, 1, std::max(1, bottom - top), {0.35f, 0.85f, 0.8f, 1});
    }
    sheet.Text(labelFont, 12, sounds[i].label, {float(x0 + kW / 2), float(y0 + kLabel / 2 + 1)}, {0.85f, 0.85f, 0.85f, 1});
  }
  return sheet;
}

}  // namespace qb::assetgen
