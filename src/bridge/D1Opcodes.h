// D1Opcodes.h -- the words of the game library's protocol: the opcodes of both entry points, the platform
// codes, the hard-key bits and the user intents. Used by dispatcher1 and everything that feeds the game input.
#pragma once

#include <span>
#include <string_view>

namespace qb {

// Opcodes of entrypoint1 (integer argument).
enum class D1OP1 : int {
  INVALID = 0,
  GETVERSION = 1,
  SETPLATFORM = 2,
  SETLANDSCAPE = 3,
  GETMAXGAMES = 4,
  SETGAMENO = 5,
  RESET = 6,
  GETAPPNAME = 7,
  GETRESOLUTIONS = 8,
  GETSOUNDLIST = 9,
  GETHELP = 10,
  SETRESOLUTION = 11,
  GETDATA = 12,
  REWINDDATA = 13,
  WRITE1DATA = 14,
  GAIN = 15,
  LOSE = 16,
  UNICODE = 17,
  CHEATKEY = 18,
  HARDKEYS = 19,
  TOUCHINFO = 20,
  ANALOG = 21,
  SET_GLOBAL_BEST_SCORE = 22,
  SET_GLOBAL_BEST_WAVE = 23,
  ONEFRAME = 24,
  MAXIMUM = 25,  // not an operation: GETVERSION's argument
};

// Opcodes of entrypoint2 (string argument).
enum class D1OP2 : int {
  INVALID = 1000,
  GETVERSION = 1001,
  TESTING1 = 1002,
  CLEAR_PARAMS = 1003,  // sent with a null argument
  SET_PARAM = 1004,
  SET_CONTROLS = 1005,
  MAXIMUM = 1006,  // not an operation: GETVERSION's argument, as decimal text
};

// The platform code sent with SETPLATFORM.
enum class D1PLATFORM : int { UNDEFINED = 0, WINDOWS = 1, MACOSX = 2, IOS = 3, ANDROID = 4 };

// Bits of the HARDKEYS argument; input producers OR them into one int per game step.
namespace HARDKEY {
inline constexpr int POWER = 1;
inline constexpr int UP = 2;
inline constexpr int DOWN = 4;
inline constexpr int LEFT = 8;
inline constexpr int RIGHT = 16;
inline constexpr int FIRE2 = 32;
inline constexpr int FIRE1 = 64;
inline constexpr int CRADLE = 128;
}  // namespace HARDKEY

// User intents: codes go to the game as UNICODE arguments, names come back in "userintent:" commands.
namespace D1USERINTENT {
inline constexpr int USERINTENT_ACCEPT = 900;
inline constexpr int USERINTENT_CANCEL = 901;
inline constexpr int USERINTENT_BACK = 902;
inline constexpr int USERINTENT_ACTION1 = 911;
inline constexpr int USERINTENT_ACTION2 = 912;
inline constexpr int USERINTENT_ACTION3 = 913;
inline constexpr int USERINTENT_ACTION4 = 914;
}  // namespace D1USERINTENT

struct UserIntentType {
  std::string_view name;
  int code;  // kNoUserIntentCode for the names that only select a glyph
};
inline constexpr int kNoUserIntentCode = -1;
std::span<const UserIntentType> UserIntentTypes();  // every known name, in a fixed order
int UserIntentCode(std::string_view name);          // kNoUserIntentCode when unknown or glyph-only
std::string_view UserIntentName(int code);          // "" when no intent has that code

}  // namespace qb
