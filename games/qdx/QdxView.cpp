// QdxView.cpp -- how QDX looks: the character screen of a round (map, messages, status), that
// screen as pixels for the colour render and the game-over page, and the torch-lit title art.
#include <algorithm>
#include <cstdio>

#include "qdx/Monsters.h"
#include "qdx/Qdx.h"

namespace qb::games::qdx {
namespace {

// Turns the game's state into a character screen and draws the title art. DrawPlay composes a
// fresh TextScreen each time, layering messages, map, status, help and the death banner, then
// stores it in the canvas either as a text frame or as palette pixels. RenderColor later
// recognises a text frame by its header and colours its cells, and leaves other canvases to the
// base class. The title takes a separate path: a wall cached in titleWall_ is copied to the
// canvas, and the light, flames and eyes are drawn over it from the frame number.
constexpr int kMapTop = 1;  // row 0 holds the messages, rows 22..24 the status
constexpr int kBarRow = 22, kStatsRow = 23, kHintRow = 24;

// Used for items only; monsters carry their glyph and colour in kKinds.
struct KindLook {
  char glyph;
  uint8_t colour;
};

const char* DepthName(int depth) {
  static const char* const kNames[] = {"The Damp Cellars", "The Damp Cellars", "The Kobold Burrows", "The Goblin Warrens",
                                       "The Mouldering Crypt", "The Bone Halls", "The Whispering Dark", "The Troll Caves",
                                       "The Ogre Pits", "The Sunless Deep", "The Dragon's Lair"};
  // Depths 0 and 1 share the first name, and everything below 10 keeps the last one.
  return kNames[std::clamp(depth, 0, 10)];
}

// A cheap per-pixel hash for the title's flicker and stone grain; the same frame always looks the same.
uint32_t Hash(uint32_t x) {
  // The shifts and the odd multipliers can each be undone, so different inputs give different
  // results; unsigned arithmetic makes the overflow well defined.
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  return x ^ (x >> 16);
}

}  // namespace

void Qdx::Compose(TextScreen& s, const Context& ctx) const {
  s.Clear(Attr(ega::kGrey));
  // The newest messages that fit on the top line; the oldest of a busy turn give way.
  size_t first = messages_.size();
  // Walks back from the newest message, counting one column of gap after each. With lengths 40, 30
  // and 45, oldest first, 45 fits, 46 + 30 = 76 fits and 77 + 40 does not, so the last two are
  // printed. Keep a message within 80 characters: a longer one ends the walk and is not shown, nor
  // is anything before it.
  for (size_t width = 0; first > 0 && width + messages_[first - 1].first.size() <= kCols; --first)
    width += messages_[first - 1].first.size() + 1;
  int col = 0;
  for (size_t i = first; i < messages_.size(); ++i) {
    if (col > 0) ++col;
    col = s.Print(col, 0, messages_[i].first, messages_[i].second);
  }
  ComposeMap(s);
  ComposeStatus(s, ctx);
  if (help_) ComposeHelp(s);
  if (deathFrames_ > 0) {
    const char* banner = "  Y O U   D I E  ";
    // The banner is 17 characters long, so starting at column 32 centres it on column 40. It is
    // printed last to lie over the map and the help box.
    s.Print(40 - 8, kMapTop + 9, banner, Attr(ega::kWhite, ega::kRed));
  }
}

// Draws in layers, terrain, items, monsters, player, and each Put replaces the whole cell, so a
// later layer hides the earlier one, background included.
void Qdx::ComposeMap(TextScreen& s) const {
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      Point p{x, y};
      if (!map_.Seen(p)) continue;
      bool lit = map_.Visible(p);
      char c = ' ';
      uint8_t a = Attr(ega::kGrey);
      switch (map_.At(p)) {
        // This continues the column loop and skips the Put below. See marks neighbouring rock as
        // seen too, and it has to stay blank.
        case Tile::Rock: continue;
        // Walls and corridors share the '#' sign; the filled background is what tells a wall
        // apart.
        case Tile::Wall: c = '#', a = lit ? Attr(ega::kDarkGrey, ega::kGrey) : Attr(ega::kBlack, ega::kDarkGrey); break;
        case Tile::Floor: c = '.', a = Attr(lit ? ega::kGrey : ega::kDarkGrey); break;
        case Tile::Corridor: c = '#', a = Attr(lit ? ega::kGrey : ega::kDarkGrey); break;
        case Tile::Door: c = '+', a = Attr(lit ? ega::kOlive : ega::kDarkGrey); break;
        case Tile::Stairs: c = '>', a = lit ? Attr(ega::kWhite, ega::kBlue) : Attr(ega::kGrey, ega::kBlue); break;
      }
      s.Put(x, kMapTop + y, c, a);
    }
  for (const Item& it : items_) {
    // Items need only a remembered cell and turn dark grey out of sight, while monsters further
    // down need a cell visible now.
    if (!map_.Seen(it.at)) continue;
    static const KindLook kItemLooks[] = {{'$', ega::kYellow}, {'!', ega::kLightMagenta}, {'?', ega::kWhite},
                                          {')', ega::kLightCyan}, {'[', ega::kCyan}};
    // The table is indexed by ItemKind, so its entries must keep the order of that enum.
    const KindLook& look = kItemLooks[static_cast<int>(it.kind)];
    s.Put(it.at.x, kMapTop + it.at.y, look.glyph, Attr(map_.Visible(it.at) ? look.colour : ega::kDarkGrey));
  }
  for (const Monster& m : monsters_) {
    if (m.hp <= 0 || !map_.Visible(m.at)) continue;
    const MonsterKind& k = kKinds[std::clamp(m.kind, 0, kKindCount - 1)];
    s.Put(m.at.x, kMapTop + m.at.y, k.glyph, Attr(k.colour));
  }
  // Multiplying instead of dividing keeps the limits exact. With a maximum of 16 the player is red
  // up to 4, yellow from 5 to 8 and white from 9.
  uint8_t me = hp_ * 4 <= MaxHp() ? ega::kLightRed : hp_ * 2 <= MaxHp() ? ega::kYellow : ega::kWhite;
  s.Put(player_.x, kMapTop + player_.y, '@', Attr(me));
}

void Qdx::ComposeStatus(TextScreen& s, const Context& ctx) const {
  uint8_t bar = Attr(ega::kWhite, ega::kBlue);
  s.Fill(0, kBarRow, kCols, 1, ' ', bar);
  char text[96];
  std::snprintf(text, sizeof text, " QDX  Depth %d: %s", wave, DepthName(wave));
  s.Print(0, kBarRow, text, Attr(ega::kYellow, ega::kBlue));
  std::snprintf(text, sizeof text, "Turn %d  Kills %d ", turn_, kills_);
  // Right-aligned by its own length, so growing numbers push the text left: "Turn 7  Kills 2 " has
  // 16 characters and starts at column 64.
  s.Print(kCols - static_cast<int>(std::char_traits<char>::length(text)), kBarRow, text, bar);

  int max = MaxHp();
  uint8_t hpColour = hp_ * 4 <= max ? ega::kLightRed : hp_ * 2 <= max ? ega::kYellow : ega::kLightGreen;
  int col = s.Print(1, kStatsRow, "HP ", Attr(ega::kGrey));
  std::snprintf(text, sizeof text, "%d/%d", std::max(hp_, 0), max);
  col = s.Print(col, kStatsRow, text, Attr(hpColour));
  // Prints a label and value two columns after the last text and moves col on, so the order of the
  // calls is the order on screen. It reuses the text buffer, which is fine because Print copies
  // the characters into cells at once.
  auto field = [&](const char* label, int value, uint8_t colour) {
    col = s.Print(col + 2, kStatsRow, label, Attr(ega::kGrey));
    std::snprintf(text, sizeof text, "%d", value);
    col = s.Print(col, kStatsRow, text, Attr(colour));
  };
  field("Lv ", level_, ega::kLightCyan);
  // Weapon 2 at level 5 shows "1-8": 4 + 2 + 5 / 2, with the half dropped.
  std::snprintf(text, sizeof text, "1-%d", 4 + weapon_ + level_ / 2);
  col = s.Print(col + 2, kStatsRow, "Hit ", Attr(ega::kGrey));
  col = s.Print(col, kStatsRow, text, Attr(ega::kLightCyan));
  field("Arm ", armour_, ega::kCyan);
  field("Potions ", potions_, ega::kLightMagenta);
  field("Scrolls ", scrolls_, ega::kWhite);
  field("Score ", score, ega::kYellow);
  col = s.Print(col + 2, kStatsRow, "Lives ", Attr(ega::kGrey));
  // At most six signs are drawn, however many lives there are, and a negative count draws none.
  for (int i = 0; i < std::clamp(lives, 0, 6); ++i) s.Put(col + i, kStatsRow, '@', Attr(ega::kLightRed));

  if (ctx.Debug()) {
    std::snprintf(text, sizeof text, "debug: frame %d  you %d,%d  stairs %d,%d  monsters %zu  xp %d", ctx.frame,
                  player_.x, player_.y, map_.Stairs().x, map_.Stairs().y, monsters_.size(), xp_);
    s.Print(1, kHintRow, text, Attr(ega::kLightGreen));
  } else if (ctx.Touch()) {
    s.Print(1, kHintRow, "tap: walk there   keypad: move   act: fight, explore, stairs   quaff: potion",
            Attr(ega::kDarkGrey));
  } else {
    s.Print(1, kHintRow, "arrows/1-9/hjkl move  Enter act  q quaff  r read  > stairs  x explore  ? help",
            Attr(ega::kDarkGrey));
  }
}

// The help names the keys that close it: Escape is the shell's (it pauses the game) and never reaches here.
void Qdx::ComposeHelp(TextScreen& s) const {
  static const char* const kLines[] = {
      "                    HOW TO PLAY QDX                     ",
      "",
      "  Find the stairs > on every level and go ever deeper.  ",
      "  Walk into a monster to fight it. Gold $ is score.     ",
      "",
      "  Move     arrows, number pad 1-9, or h j k l y u b n   ",
      "  act      Enter, f or FIRE: fight what is next to      ",
      "           you, take the stairs, close in, or explore   ",
      "  x        explore: walk to the nearest unknown place   ",
      "  >        take the stairs, or walk towards them        ",
      "  q        quaff a healing potion  !     (also FIRE 2)  ",
      "  r        read a scroll of escape ?: a map and a jump  ",
      "  5 or .   rest a turn                                  ",
      "",
      "  ) a better blade, [ better armour. You have 3 lives.  ",
      "",
      "            ? or Enter: back to the dungeon             ",
  };
  int top = kMapTop + 2, left = 12;
  uint8_t box = Attr(ega::kWhite, ega::kBlue);
  s.Fill(left - 1, top - 1, 58, static_cast<int>(std::size(kLines)) + 2, ' ', box);
  for (size_t i = 0; i < std::size(kLines); ++i)
    s.Print(left, top + static_cast<int>(i), kLines[i], i == 0 ? Attr(ega::kYellow, ega::kBlue) : box);
}

void Qdx::DrawPlay(Canvas& canvas, const Context& ctx) {
  // The screen is rebuilt from nothing on every draw, so no cell of an earlier frame can linger.
  TextScreen screen;
  Compose(screen, ctx);
  std::span<uint8_t> frame(canvas.Data(), canvas.Size());
  // While a round runs the shell shows the cells in text mode; on the game-over page (no round) it
  // shows pixels, so the same screen is drawn as a picture under the frame's game-over box.
  if (CurrentPhase() == Phase::Playing && frame.size() >= kTextFrameBytes) {
    // WriteFrame touches only its header and cells; the rest of the canvas would otherwise keep
    // old pixels.
    std::fill(frame.begin(), frame.end(), uint8_t{0});
    screen.WriteFrame(frame);
  } else {
    RasterizeCells(screen.Cells(), canvas.Data(), canvas.Width(), canvas.Height());
  }
}

void Qdx::RenderColor(const Canvas& canvas, uint8_t* rgba, int span) const {
  std::span<const uint8_t> frame(canvas.Data(), canvas.Size());
  if (!IsTextFrame(frame)) return Game::RenderColor(canvas, rgba, span);
  // IsTextFrame has already checked the length, so the cells can be cut out without another test.
  RenderCellsRgba(frame.subspan(kCellsOffset, kCellBytes), Palette(), canvas.Width(), canvas.Height(), rgba, span);
}

void Qdx::HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const {
  if (ctx.Touch()) {
    lines = {"GO DOWN THE STAIRS >", "LEVEL AFTER LEVEL.", "", "TAP THE MAP: WALK", "KEYPAD: MOVE, FIGHT",
             "ACT: FIGHT, EXPLORE,", "  TAKE THE STAIRS", "QUAFF: HEAL", "", "GOLD $ IS SCORE.", "3 LIVES. GOOD LUCK!"};
    return;
  }
  lines = {"GO DOWN THE STAIRS >", "LEVEL AFTER LEVEL.", "", "ARROWS/1-9: MOVE", "ENTER/FIRE: ACT",
           "X EXPLORE  > STAIRS", "Q QUAFF  R READ", "? ALL COMMANDS", "", "GOLD $ IS SCORE.", "3 LIVES. GOOD LUCK!"};
}

namespace {

// The measures all follow from the canvas size. At 320 x 256 the doorway spans x 90 to 230, the
// floor starts at y 238 and the torches stand at x 56 and 264, y 108.
struct TitleLayout {
  int w, h, doorL, doorR, archR, archCY, floorY, torchY;
  int torchX[2];
  explicit TitleLayout(int width, int height)
      : w(width), h(height), doorL(width / 2 - 70), doorR(width / 2 + 70), archR(70), archCY(24 + 70),
        floorY(height - 18), torchY(height / 2 - 20), torchX{width / 2 - 104, width / 2 + 104} {}
  bool InDoor(int x, int y) const {
    if (x < doorL || x > doorR || y > floorY) return false;
    // Below the arch's centre line the doorway is a plain rectangle; above it the point must lie
    // within the half circle of radius 70.
    if (y >= archCY) return true;
    int dx = x - w / 2, dy = y - archCY;
    return dx * dx + dy * dy <= archR * archR;
  }
};

// The unlit wall, doorway, steps and floor: the same every frame, so drawn once.
void DrawTitleWall(Canvas& c, const TitleLayout& t) {
  for (int y = 0; y < t.h; ++y) {
    int course = y / 12;
    for (int x = 0; x < t.w; ++x) {
      uint8_t colour;
      if (t.InDoor(x, y)) {
        // Steps down into the dark: each lower step a shade lighter, as the torchlight reaches it.
        int step = y - (t.floorY - 5 * 8);
        colour = step >= 0 && (step % 8) < 2 ? static_cast<uint8_t>(qpal::kStone + 14 - step / 8) : ega::kBlack;
      } else {
        // Bricks are 24 x 12 and every other course is shifted by half a brick. The shade is
        // hashed from the brick's own numbers, so it is even across the brick before rim and grain
        // are added.
        int bx = (x + (course % 2) * 12) / 24;
        bool mortar = y % 12 == 0 || (x + (course % 2) * 12) % 24 == 0;
        int shade = 11 + static_cast<int>(Hash(static_cast<uint32_t>(bx * 97 + course * 31)) % 3);
        if (t.InDoor(x - 5, y) || t.InDoor(x + 5, y) || t.InDoor(x, y - 5)) shade -= 3;  // the arch's rim
        if (Hash(static_cast<uint32_t>(y * t.w + x)) % 7 == 0) ++shade;                   // grain
        // Stone shades get darker as the index grows. Bricks are held to 2..14 so that 15 marks
        // mortar alone, which the torchlight relies on to skip it.
        colour = mortar ? static_cast<uint8_t>(qpal::kStone + 15)
                        : static_cast<uint8_t>(qpal::kStone + std::clamp(shade, 2, 14));
      }
      c.Set(x, y, colour);
    }
  }
  c.FillRect(0, t.floorY, t.w, t.h - t.floorY, qpal::kStone + 13);
  c.HLine(0, t.w - 1, t.floorY, qpal::kStone + 9);
}


// Stone within r of a torch is lighter the nearer it is (the light's reach is squashed to an ellipse).
void LightWall(Canvas& c, const TitleLayout& t, int r) {
  for (int k = 0; k < 2; ++k)
    for (int y = std::max(0, t.torchY - r); y < std::min(t.floorY, t.torchY + r); ++y)
      for (int x = std::max(0, t.torchX[k] - r); x < std::min(t.w, t.torchX[k] + r + 1); ++x) {
        int dx = x - t.torchX[k], dy = (y - t.torchY) * 5 / 4, d2 = dx * dx + dy * dy;
        uint8_t v = c.Get(x, y);
        if (d2 >= r * r || v < qpal::kStone + 2 || v >= qpal::kStone + 15 || t.InDoor(x, y)) continue;
        c.Set(x, y, static_cast<uint8_t>(std::max<int>(qpal::kStone + 2, v - (r * r - d2) * 6 / (r * r))));
      }
}
}  // namespace

// A stone wall with a dark arched doorway in the middle (where the title pages' text goes), two
// flickering torches and steps leading down into the dark.
void Qdx::DrawTitleBackdrop(Canvas& c, const Context& ctx) {
  TitleLayout t(c.Width(), c.Height());
  int w = t.w, h = t.h, torchY = t.torchY;
  const int* torchX = t.torchX;
  if (titleWall_.Width() != w || titleWall_.Height() != h) {
    titleWall_.Resize(w, h);
    DrawTitleWall(titleWall_, t);
    for (size_t reach = 0; reach < litWalls_.size(); ++reach) {
      litWalls_[reach] = titleWall_;
      LightWall(litWalls_[reach], t, 58 + static_cast<int>(reach) * 2);
    }
  }
  // Torchlight: stone near a torch is lighter, its reach flickering.
  const Canvas& lit = litWalls_[Hash(static_cast<uint32_t>(ctx.frame / 3)) % litWalls_.size()];
  std::copy(lit.Data(), lit.Data() + lit.Size(), c.Data());
  for (int t = 0; t < 2; ++t) {
    int x = torchX[t];
    c.FillRect(x - 2, torchY, 5, 16, qpal::kWood + 2);  // the handle
    c.FillRect(x - 4, torchY - 2, 9, 3, qpal::kWood + 5);
    for (int i = 0; i < 26; ++i) {
      uint32_t r = Hash(static_cast<uint32_t>(ctx.frame * 131 + i * 7 + t * 1009));
      int fy = static_cast<int>(r % 14), fx = static_cast<int>((r >> 8) % 7) - 3;
      fx = fx * (14 - fy) / 14;
      c.FillRect(x + fx - 1, torchY - 4 - fy, 2, 2, static_cast<uint8_t>(qpal::kFire + std::min(15, fy / 2 + static_cast<int>((r >> 16) % 5))));
    }
    c.FillRect(x - 1, torchY - 6, 3, 3, qpal::kFire);
  }
  // Something lives down there: two eyes that open now and then.
  if ((ctx.frame / 20) % 9 < 2) {
    c.FillRect(w / 2 - 7, h - 74, 3, 2, ega::kLightRed);
    c.FillRect(w / 2 + 5, h - 74, 3, 2, ega::kLightRed);
  }
  if (deepest_ > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "DEEPEST %d", deepest_);
    c.TextShadow(6, h - 12, text, qpal::kStone + 3, ega::kBlack);
  }
}

}  // namespace qb::games::qdx
