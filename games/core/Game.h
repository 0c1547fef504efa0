// Game.h -- what every game implements, what it is given each step, and how it registers itself.
// The library core (Library.cpp) owns the games and drives them; games never see the opcodes.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Canvas.h"
#include "core/DataBlock.h"
#include "core/Palette.h"
#include "core/Results.h"
#include "core/Rng.h"

namespace qb::games {

// Hard-key bits of HARDKEYS, as the shell sends them.
namespace key {
constexpr int kPower = 1, kUp = 2, kDown = 4, kLeft = 8, kRight = 16, kFire2 = 32, kFire1 = 64, kCradle = 128;
}

// UNICODE codes that are not characters: Return and the user intents.
namespace intent {
constexpr int kReturn = 13, kAccept = 900, kCancel = 901, kBack = 902;
constexpr int kAction1 = 911, kAction2 = 912, kAction3 = 913, kAction4 = 914;
}

struct Size {
  int width = 160, height = 160;
};

struct Cheat {
  char key;                // sent back as the CHEATKEY argument
  bool resumes;            // the pause menu resumes play right after it ("+"), or stays ("-")
  std::string description;
};

// The metadata line and resolution list the shell reads; the core formats them.
struct GameInfo {
  std::string name;                 // "app:"
  std::string sku;                  // "sku:"
  std::string controls;             // "contreq:" requirement letters, may be empty
  std::string schemePortrait;       // "prefscheme:" portrait name
  std::string schemeLandscape;      // landscape name; empty when the same as portrait
  int landscapeZoom = -1;           // "preflandscapezoom:" when >= 0
  std::vector<Cheat> cheats;        // "cheatkeys:"
  std::vector<std::string> keywords;
  int lateReveal = 0;               // "latereveal:" when > 0
  std::vector<Size> resolutions;    // one to three; each at most 512 x 512
};

// Everything the shell sent since the previous step.
struct Input {
  int held = 0;                // HARDKEY bits held this step
  int pressed = 0;             // bits held now and not on the previous step
  bool touching = false;       // a touch on the picture this step
  bool touchBegan = false;     // touching now and not on the previous step
  int touchX = -1, touchY = -1;  // game pixels, inside the canvas while touching
  std::array<float, 4> analog{0.5f, 0.5f, 0.5f, 0.5f};  // 0..1, 0.5 centre
  unsigned analogSeen = 0;     // bit c set once channel c has been sent since RESET
  unsigned analogFresh = 0;    // bit c set when channel c was sent since the previous step
  std::vector<int> typed;      // UNICODE codes in order: characters, 13, intents 900..914
  std::vector<int> cheats;     // CHEATKEY codes in order

  bool Held(int bits) const { return (held & bits) != 0; }
  bool Pressed(int bits) const { return (pressed & bits) != 0; }
  bool Typed(int code) const;
  // FIRE1 pressed, Return typed or the accept intent: how every title screen is left.
  bool Accept() const { return Pressed(key::kFire1) || Typed(intent::kReturn) || Typed(intent::kAccept); }
};

// The library's state a game may read or use during a call.
struct Context {
  Rng rng;                                  // reseeded by every RESET
  std::map<std::string, std::string, std::less<>> params;  // SET_PARAM key -> value; emptied by CLEAR_PARAMS
  bool landscape = false;                   // SETLANDSCAPE
  int platform = 0;                         // SETPLATFORM
  int frame = 0;                            // steps since RESET

  // Keys are looked up as views, so asking for a flag by its literal name each step allocates nothing.
  std::string Param(std::string_view key, std::string_view fallback = "") const;
  int ParamInt(std::string_view key, int fallback = 0) const;
  bool Flag(std::string_view key) const { return ParamInt(key) != 0; }
  bool Touch() const { return Flag("configure.touch"); }
  bool Keyboard() const { return Flag("configure.keyboard"); }
  bool Controller() const { return Flag("configure.ctrlr"); }
  bool Debug() const { return Flag("debug.enabled"); }
  bool ShowHowToPlay() const { return Flag("configure.showhowtoplay"); }
};

class Game {
 public:
  virtual ~Game() = default;

  virtual const GameInfo& Info() const = 0;

  // Back to the title screen; the canvas already has the chosen resolution and ctx.rng is fresh.
  virtual void Reset(Context& ctx, Canvas& canvas) = 0;
  // One step of the game with this step's input; commands for the shell go into out.
  virtual void Step(const Input& in, Context& ctx, Results& out) = 0;
  // Draws the current state; called after every Step and after Reset.
  virtual void Draw(Canvas& canvas, const Context& ctx) = 0;

  // The data block as bytes (fixed size), and its restore. WriteData puts the sealed block into out, given
  // empty (the library keeps one writer for it, so the shell's frequent asking allocates nothing). Load must
  // check everything and answer false for a block it cannot trust, leaving a fresh table.
  virtual void WriteData(ByteWriter& out) const = 0;
  Bytes SaveData() const;  // WriteData into a writer of its own
  virtual bool LoadData(std::span<const uint8_t> bytes) = 0;

  virtual void KeyLabels(Results& /*out*/) const {}                // answer to SET_CONTROLS
  virtual void Gain(Context& /*ctx*/, Results& /*out*/) {}         // the shell took the game up
  virtual void Lose(Context& /*ctx*/, Results& /*out*/) {}         // the shell leaves the game

  // Colour render; the default colours the canvas through Palette(). A game that shows something
  // else in colour (text mode) overrides it. rgba is span * span pixels of 4 bytes r, g, b, a.
  virtual void RenderColor(const Canvas& canvas, uint8_t* rgba, int span) const;

  const qb::games::Palette& Palette() const { return palette_; }
  // A changed palette is sent as "setpalette:" after the step that changed it.
  void SetPalette(const qb::games::Palette& p) { palette_ = p; paletteDirty_ = true; }
  bool TakePaletteDirty() { bool d = paletteDirty_; paletteDirty_ = false; return d; }

 private:
  qb::games::Palette palette_ = DefaultPalette();
  bool paletteDirty_ = false;
};

// Registration: each game's .cpp says QB_REGISTER_GAME(MyGame, number) at namespace scope.
// Games are listed by their fixed number; the library's positions 0..n-1 follow that order.
using GameFactory = std::unique_ptr<Game> (*)();
struct GameRegistration {
  int number;
  GameFactory make;
};
const std::vector<GameRegistration>& RegisteredGames();  // sorted by number
bool RegisterGame(int number, GameFactory make);

}  // namespace qb::games

#define QB_REGISTER_GAME(Class, number)                                                        \
  static const bool qb_registered_##Class = ::qb::games::RegisterGame(                         \
      number, []() -> std::unique_ptr<::qb::games::Game> { return std::make_unique<Class>(); })
