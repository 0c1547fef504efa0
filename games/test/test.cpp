// test.cpp -- the input lab for testers: shows every input the library receives (hard keys, touch,
// analog channels, typed codes and intents, cheats, parameters) and, on request, sends each kind of
// command the shell understands, so a tester can check both directions of the protocol on a device.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "core/Game.h"

namespace qb::games {
namespace {

// Sessions are counted in steps, not clock time: 60 * 30 gives 1800 steps, and the countdown in
// Draw divides by the same 30 to show seconds.
constexpr int kSessionFrames = 60 * 30;  // a session lasts a minute at 30 steps a second
constexpr int kHoldToEnd = 60;           // or FIRE2 held for two seconds ends it
constexpr const char* kMotion8 = "89632147";  // keypad digits for up, up-right ... up-left
constexpr const char* kGlyphs[] = {"accept", "cancel", "back",   "action1",   "action2", "action3",
                                   "action4", "up",     "down",   "updown",    "leftright", "dpad"};

// One square of the key row; bit is a mask passed to Input::Held, not a bit number.
struct KeyBox {
  int bit;
  const char* name;
};
constexpr KeyBox kKeys[] = {{key::kUp, "UP"},     {key::kDown, "DN"},   {key::kLeft, "LF"}, {key::kRight, "RT"},
                            {key::kFire2, "F2"}, {key::kFire1, "F1"}, {key::kPower, "PW"}, {key::kCradle, "CR"}};

// Tappable stand-ins for the typed command keys, for testers without a keyboard.
struct CommandButton {
  const char* label;
  int code;  // handled as if typed
};
// A tap on one of these goes through Typed exactly like a keystroke, so a new command needs a
// branch there as well as an entry here. Eight entries at a pitch of 26 put the link button at 3 +
// 8 * 26 = 211, and it ends at 236 of the 256-pixel picture.
constexpr CommandButton kButtons[] = {{"LBL", 'K'}, {"M8", 'M'}, {"SYN", 'S'}, {"ERR", 'E'},
                                      {"MSG", 'G'}, {"WAIT", 'W'}, {"FPS+", '+'}, {"FPS-", '-'}};
constexpr int kButtonW = 25, kButtonH = 13, kButtonY = 162;
// The link button ends the row in red, clear of the picture's edges.
constexpr int kUrlX = 3 + static_cast<int>(std::size(kButtons)) * (kButtonW + 1);

struct ParamFlag {
  const char* key;
  const char* name;
};
constexpr ParamFlag kFlags[] = {{"configure.pc", "PC"},    {"configure.tv", "TV"},
                                {"configure.ctrlr", "CT"}, {"configure.touch", "TO"},
                                {"configure.keyboard", "KB"}, {"configure.showhowtoplay", "HT"},
                                {"debug.enabled", "DB"},   {"debug.developer", "DV"}};

// Turns a code into something printable for the typed line and the cheat display. Named intents
// and backspace are matched first, then the action range, then printable ASCII; whatever is left,
// such as 127, appears as its number in angle brackets.
std::string CodeName(int code) {
  switch (code) {
    case intent::kReturn: return "<RET>";
    case 8: return "<BS>";
    case intent::kAccept: return "<ACCEPT>";
    case intent::kCancel: return "<CANCEL>";
    case intent::kBack: return "<BACK>";
    default: break;
  }
  // The subtraction relies on the numeric values of the intents: 911 becomes <ACT1>.
  if (code >= intent::kAction1 && code <= intent::kAction4) return "<ACT" + std::to_string(code - 910) + ">";
  if (code >= 32 && code < 127) return std::string(1, static_cast<char>(code));
  return "<" + std::to_string(code) + ">";
}

class InputLab : public Game {
 public:
  const GameInfo& Info() const override { return info_; }

  // Clears the session and the toggles, but the score table, the session count, the chosen frame
  // rate and the record of seen keys survive a reset.
  void Reset(Context&, Canvas& canvas) override {
    w_ = canvas.Width();
    h_ = canvas.Height();
    playing_ = false;
    reported_ = false;
    typed_.clear();
    lastCheat_ = -1;
    altLabels_ = motion8_ = synth_ = false;
    heldFire2_ = 0;
  }

  // Forgetting that the playing state was reported makes the next Step send it again, even if it
  // has not changed.
  void Gain(Context&, Results&) override { reported_ = false; }
  // Drops a running session without going through EndSession, so its score is not entered in the
  // table and the session count stays as it was.
  void Lose(Context&, Results& out) override {
    playing_ = false;
    out.Playing(false);
    if (synth_) out.Add("synth:", "0");
    synth_ = false;
  }

  void KeyLabels(Results& out) const override {
    if (altLabels_) {
      out.KeyLabel(KeySlot::Left, "ul").KeyLabel(KeySlot::Right, "dr").KeyLabel(KeySlot::Up, "ur");
      out.KeyLabel(KeySlot::Down, "dl").KeyLabel(KeySlot::Fire2, "two").KeyLabel(KeySlot::Fire1, "one");
    } else {
      out.KeyLabel(KeySlot::Left, "left").KeyLabel(KeySlot::Right, "right").KeyLabel(KeySlot::Up, "up");
      out.KeyLabel(KeySlot::Down, "down").KeyLabel(KeySlot::Fire2, "B").KeyLabel(KeySlot::Fire1, "A");
    }
  }

  // The order matters: the input is stored and counted first, then typed codes and buttons act,
  // then the session advances, and the playing state is reported last so that a start or end in
  // this step goes out in the same step.
  void Step(const Input& in, Context& ctx, Results& out) override {
    // Draw receives no input of its own, so it works from this copy; Typed also reads it to find
    // the finger's row.
    last_ = in;
    ++frames_;
    // The comma keeps both calls under the if. Several keys pressed in one step count once and
    // sound the lowest one: bits 1 and 2 together give beep2.
    if (in.pressed) Count(out, "key"), out.Sound("beep" + std::to_string(LowestBit(in.pressed) + 1));
    if (in.touchBegan) Count(out, "touch");
    // Movement is measured from the last counted value, not from the previous step, so jitter is
    // ignored while a slow drift still adds up: from 0.5, a reading of 0.6 does nothing, then 0.75
    // counts and becomes the new reference.
    for (int c = 0; c < 4; ++c)
      if (in.analogSeen & (1u << c) && std::abs(in.analog[c] - lastAnalog_[c]) > 0.2f) {
        lastAnalog_[c] = in.analog[c];
        Count(out, "analog");
      }
    for (int code : in.typed) Typed(code, ctx, out);
    for (int code : in.cheats) {
      lastCheat_ = code;
      Count(out, "cheat");
      out.Message("CHEAT " + CodeName(code));
    }
    if (ctx.Debug() && (in.pressed || in.touchBegan || !in.typed.empty()))
      out.Add("log:", "lab input keys=" + std::to_string(in.held) + " touch=" + std::to_string(in.touchX) + "," +
                          std::to_string(in.touchY) + " typed=" + std::to_string(in.typed.size()));
    if (in.touchBegan && InUrlBox(in.touchX, in.touchY)) out.Add("url:", "https://quillbox.example/help/input-lab");
    // The position is looked up every step, but touchBegan lets a button act once per tap rather
    // than for as long as the finger stays down. During a session such a tap scores twice, once as
    // a touch and once inside Typed.
    if (int b = ButtonAt(in.touchX, in.touchY); in.touchBegan && b >= 0) Typed(kButtons[b].code, ctx, out);
    if (synth_) {
      // Channel 0 drives the rate, 0.5 giving 200, and a command is sent only when the whole
      // number changes.
      int rate = static_cast<int>(in.analog[0] * 400);
      if (rate != synthRate_) out.Add("synth:", rate), synthRate_ = rate;
    }
    // Running after the counting means the input that starts a session earns nothing, while the
    // input that ends one is still included in the score.
    StepSession(in, ctx, out);
    SendOverlays(in, ctx, out);
    if (!reported_ || playing_ != reportedPlaying_) {
      out.Playing(playing_);
      reported_ = true;
      reportedPlaying_ = playing_;
    }
  }

  void Draw(Canvas& c, const Context& ctx) override {
    c.Clear(pal::kBlue + 0);
    c.FillRect(0, 0, w_, 11, pal::kBlues + 12);
    char head[64];
    if (playing_)
      std::snprintf(head, sizeof head, "INPUT LAB  T:%02d  SCORE %d", (kSessionFrames - sessionFrames_) / 30, score_);
    else
      std::snprintf(head, sizeof head, "INPUT LAB  BEST %u", table_.Best());
    c.Text(3, 2, head, pal::kYellow);
    DrawKeys(c, 3, 15);
    DrawTouch(c, 3, 40);
    DrawAnalog(c, 92, 40);
    DrawFlags(c, ctx, 3, 102);
    DrawTyped(c, 3, 113);
    c.Text(3, 140, playing_ ? "FIRE2 HELD 2S OR CANCEL: END" : "FIRE/RETURN/TAP: START SESSION", pal::kLightCyan);
    char keys[64];  // a buffer of its own, as a drawn frame allocates nothing
    std::snprintf(keys, sizeof keys, "KEYS K M S E G W + -  FPS %d%s%s", fps_, synth_ ? " SYNTH" : "", motion8_ ? " M8" : "");
    c.Text(3, 151, keys, pal::kLightGrey);
    for (size_t i = 0; i < std::size(kButtons); ++i) {
      int bx = 3 + static_cast<int>(i) * (kButtonW + 1);
      c.FillRect(bx, kButtonY, kButtonW, kButtonH, pal::kBlues + 10);
      c.Rect(bx, kButtonY, kButtonW, kButtonH, pal::kLightGrey);
      c.Text(bx + kButtonW / 2 + 1, kButtonY + 3, kButtons[i].label, pal::kWhite, 1, Align::Centre);
    }
    c.FillRect(kUrlX, kButtonY, kButtonW, kButtonH, pal::kRed);
    c.Rect(kUrlX, kButtonY, kButtonW, kButtonH, pal::kWhite);
    c.Text(kUrlX + kButtonW / 2 + 1, kButtonY + 3, "URL", pal::kWhite, 1, Align::Centre);
    if (last_.touching) {
      c.HLine(last_.touchX - 6, last_.touchX + 6, last_.touchY, pal::kWhite);
      c.Line(last_.touchX, last_.touchY - 6, last_.touchX, last_.touchY + 6, pal::kWhite);
    }
  }

  void WriteData(ByteWriter& out) const override {
    table_.Write(out);
    out.U32(sessions_);
    out.Seal('T');
  }

  // Everything is read into a temporary table and committed only when the block opens, the table
  // parses and no bytes are left over. Any failure falls through to an empty table and zero
  // sessions, so old and new data never mix. The 4 added to the size is the session count that
  // WriteData stores after the table.
  bool LoadData(std::span<const uint8_t> bytes) override {
    auto payload = OpenBlock('T', bytes, HighScoreTable::kBytes + 4);
    HighScoreTable read(100);
    if (payload) {
      ByteReader r(*payload);
      if (read.Read(r)) {
        uint32_t sessions = r.U32();
        if (r.Ok() && r.AtEnd()) {
          table_ = read;
          sessions_ = sessions;
          return true;
        }
      }
    }
    table_ = HighScoreTable(100);
    sessions_ = 0;
    return false;
  }

 private:
  // Returns 0 both for bit 0 and when none of the low eight bits is set, so the caller tests for a
  // press first.
  static int LowestBit(int bits) {
    for (int i = 0; i < 8; ++i)
      if (bits & (1 << i)) return i;
    return 0;
  }

  int ButtonAt(int x, int y) const {
    // The check on x is needed because integer division rounds toward zero: x = 0 would give -3 /
    // 26 = 0 and hit the first button.
    if (y < kButtonY || y >= kButtonY + kButtonH || x < 3) return -1;
    // The pitch must match the one used in Draw. The one-pixel gap belongs to the button on its
    // left: x = 28 gives 25 / 26 = 0.
    int i = (x - 3) / (kButtonW + 1);
    return i < static_cast<int>(std::size(kButtons)) ? i : -1;
  }

  static bool InUrlBox(int x, int y) {
    return x >= kUrlX && x < kUrlX + kButtonW && y >= kButtonY && y < kButtonY + kButtonH;
  }

  // Each counted input is worth one point whatever its kind, and nothing is scored outside a
  // session.
  void Count(Results&, const char*) {
    if (playing_) ++score_;
  }

  void Typed(int code, Context& ctx, Results& out) {
    // The history keeps the newest 14 codes, including those that trigger no command.
    typed_.push_back(code);
    while (typed_.size() > 14) typed_.pop_front();
    Count(out, "typed");
    int c = code >= 0 && code < 128 ? std::toupper(code) : code;  // toupper is defined only for char values
    if (c == 'K') {
      altLabels_ = !altLabels_;
      KeyLabels(out);
    } else if (c == 'M') {
      motion8_ = !motion8_;
      out.Add("motion8:", motion8_ ? kMotion8 : "");
    } else if (c == 'S') {
      synth_ = !synth_;
      // No rate computed from a non-negative reading equals -1, so switching on always sends the
      // first rate, even if it matches the one used before.
      synthRate_ = -1;
      if (!synth_) out.Add("synth:", "0");
    } else if (c == 'E' && ctx.Debug()) {
      out.Add("err:", "input lab: error sent on request");
    } else if (c == 'G') {
      // The message goes to the row under the finger, or to the middle of the picture when nothing
      // is touched: row 96 at a height of 192.
      out.Add("msgy:", last_.touching ? last_.touchY : h_ / 2).Message("MESSAGE AT ROW " +
                                                                      std::to_string(last_.touching ? last_.touchY : h_ / 2));
    } else if (c == 'W') {
      out.Add("wait:", 500);
    } else if (c == '+' || c == '-') {
      fps_ = std::clamp(fps_ + (c == '+' ? 5 : -5), 5, 30);
      out.Add("fps:", fps_);
    }
  }

  void StepSession(const Input& in, Context& ctx, Results& out) {
    if (!playing_) {
      // Taps on the command and link buttons must not start a session, or those commands could not
      // be tried outside one.
      bool onButton = InUrlBox(in.touchX, in.touchY) || ButtonAt(in.touchX, in.touchY) >= 0;
      bool start = in.Accept() || (in.touchBegan && !onButton);
      if (start) {
        playing_ = true;
        score_ = 0;
        sessionFrames_ = 0;
        heldFire2_ = 0;
        out.Event("startgame").Add("metaaction:", "wavestart");
      }
      return;
    }
    ++sessionFrames_;
    // Only an unbroken hold counts; letting go for a single step starts again from zero.
    heldFire2_ = in.Held(key::kFire2) ? heldFire2_ + 1 : 0;
    bool cancel = in.Typed(intent::kCancel) || in.Typed(intent::kBack);
    if (sessionFrames_ >= kSessionFrames || heldFire2_ >= kHoldToEnd || cancel) EndSession(ctx, out);
  }

  void EndSession(Context&, Results& out) {
    playing_ = false;
    // Raised before the event is built, so the first session is reported as wave 1.
    ++sessions_;
    out.Add("metaaction:", "playerdeath");
    out.Event("finishgame,sku=test,score=" + std::to_string(score_) + ",wave=" + std::to_string(sessions_));
    // The table takes a 16-bit wave, so the count is capped: 70000 is stored as 65535 instead of
    // wrapping to 4464.
    table_.Insert(static_cast<uint32_t>(score_), static_cast<uint16_t>(std::min<uint32_t>(sessions_, 65535)), "LAB");
  }

  // Textures and controller glyphs last one step, so they are sent again every step.
  void SendOverlays(const Input& in, const Context&, Results& out) {
    char argument[96];  // built in place: a step under a finger allocates nothing
    if (in.touching) {
      std::snprintf(argument, sizeof argument, "%d,%d,controller/controller_button_a", in.touchX, in.touchY);
      out.Add("drawtexture:", argument);
    }
    int x = 8;
    for (const char* g : kGlyphs) {
      std::snprintf(argument, sizeof argument, "%d,%d,%s", x, h_ - 10, g);
      out.Add("userintent:", argument);
      x += 16;
    }
  }

  void DrawKeys(Canvas& c, int x, int y) {
    for (size_t i = 0; i < std::size(kKeys); ++i) {
      bool on = last_.Held(kKeys[i].bit);
      // The green outline is a lasting record of keys that were held when a frame was drawn,
      // letting a tester see which ones have worked so far.
      if (on) seenKeys_ |= kKeys[i].bit;
      int bx = x + static_cast<int>(i) * 31;
      c.FillRect(bx, y, 28, 20, on ? pal::kYellow : pal::kBlues + 14);
      c.Rect(bx, y, 28, 20, (seenKeys_ & kKeys[i].bit) ? pal::kLightGreen : pal::kLightGrey);
      c.Text(bx + 14, y + 7, kKeys[i].name, on ? pal::kBlack : pal::kWhite, 1, Align::Centre);
    }
  }

  void DrawTouch(Canvas& c, int x, int y) {
    c.Text(x, y, "TOUCH", pal::kWhite);
    // The small picture keeps the screen's proportions: 256 by 192 becomes 64 by 48. The max calls
    // prevent a division by zero.
    int mw = 64, mh = mw * h_ / std::max(1, w_);
    c.FillRect(x, y + 10, mw, mh, pal::kBlack);
    c.Rect(x, y + 10, mw, mh, pal::kLightGrey);
    if (last_.touching) {
      c.FillCircle(x + last_.touchX * mw / std::max(1, w_), y + 10 + last_.touchY * mh / std::max(1, h_), 2, pal::kLightRed);
      c.Text(x + 34, y, std::to_string(last_.touchX) + "," + std::to_string(last_.touchY), pal::kLightRed);
    } else {
      c.Text(x + 34, y, "NONE", pal::kLightGrey);
    }
  }

  void DrawAnalog(Canvas& c, int x, int y) {
    c.Text(x, y, "ANALOG", pal::kWhite);
    for (int ch = 0; ch < 4; ++ch) {
      int by = y + 10 + ch * 11;
      bool seen = last_.analogSeen & (1u << ch);
      c.Text(x, by + 1, std::to_string(ch), seen ? pal::kWhite : pal::kLightGrey);
      c.Rect(x + 8, by, 102, 9, pal::kLightGrey);
      // Scaled to hundredths, a full reading of 1.0 fills the 100 pixels inside the frame, and the
      // white dot at x + 59 marks 0.5.
      int v = static_cast<int>(last_.analog[static_cast<size_t>(ch)] * 100);
      c.FillRect(x + 9, by + 1, v, 7, seen ? pal::kLightGreen : pal::kDarkGrey);
      c.Set(x + 59, by - 1, pal::kWhite);
      char t[8];
      std::snprintf(t, sizeof t, "%d", v);
      c.Text(x + 114, by + 1, t, pal::kWhite);
    }
  }

  void DrawFlags(Canvas& c, const Context& ctx, int x, int y) {
    for (size_t i = 0; i < std::size(kFlags); ++i) {
      bool on = ctx.Flag(kFlags[i].key);
      c.Text(x + static_cast<int>(i) * 16, y, kFlags[i].name, on ? pal::kLightGreen : pal::kDarkGrey);
    }
    c.Text(x + 132, y, "CHEAT " + (lastCheat_ < 0 ? std::string("-") : CodeName(lastCheat_)), pal::kPink);
  }

  void DrawTyped(Canvas& c, int x, int y) {
    c.Text(x, y, "TYPED", pal::kWhite);
    std::string line;
    for (int code : typed_) line += CodeName(code);
    // Names such as <ACCEPT> can make 14 codes far longer than the box, so the oldest characters
    // are cut from the left, possibly in the middle of a name.
    if (line.size() > 41) line = line.substr(line.size() - 41);
    c.FillRect(x, y + 10, w_ - 6, 11, pal::kBlack);
    c.Text(x + 2, y + 12, line, pal::kLightCyan);
  }

  GameInfo info_{.name = "Input Lab",
                 .sku = "test",
                 .controls = "",
                 .schemePortrait = "dpad8+2",
                 .keywords = {"test", "input", "tester"},
                 .resolutions = {{256, 192}}};
  int w_ = 256, h_ = 192;
  bool playing_ = false, reported_ = false, reportedPlaying_ = false;
  int score_ = 0, sessionFrames_ = 0, heldFire2_ = 0, frames_ = 0, fps_ = 30, synthRate_ = -1;
  uint32_t sessions_ = 0;
  // A lastCheat_ of -1 means none has arrived yet and is drawn as a dash.
  int seenKeys_ = 0, lastCheat_ = -1;
  bool altLabels_ = false, motion8_ = false, synth_ = false;
  // Starting at the centre keeps a stick at rest from being counted; the first count needs a
  // reading above 0.7 or below 0.3.
  std::array<float, 4> lastAnalog_{0.5f, 0.5f, 0.5f, 0.5f};
  std::deque<int> typed_;
  Input last_;
  HighScoreTable table_{100};
};

}  // namespace

QB_REGISTER_GAME(InputLab, 8);

}  // namespace qb::games
