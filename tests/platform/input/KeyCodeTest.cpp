// KeyCodeTest.cpp -- the SDL2 → shell key numbering and the key names.
#include "platform/input/KeyCode.h"

#include <gtest/gtest.h>

#include <set>

namespace qb::platform {
namespace {

// Pins the key numbering from three sides: fixed SDL pairs, a walk over the whole table, and
// hand-picked names. The numbers and names are fixed expectations here, while the table walk
// checks that KeyCodeFromSdl and KeyCodeFromName lead back to the entry they came from. The tests
// share no state and can run in any order.
TEST(KeyCode, MapsSdlKeysToTheOldNumbering) {
  struct Case {
    SDL_Keycode sdl;
    int code;
  };
  // 'A' (65) must land on the same 97 as SDLK_a, so case does not make a second key.
  // SDLK_AUDIOPLAY is a real SDL key with no number here and gives 0, just like SDLK_UNKNOWN.
  const Case cases[] = {
      {SDLK_a, 97},        {SDLK_z, 122},       {'A', 97},           {SDLK_1, 49},       {SDLK_SPACE, 32},
      {SDLK_RETURN, 13},   {SDLK_BACKSPACE, 8}, {SDLK_ESCAPE, 27},   {SDLK_DELETE, 127}, {SDLK_KP_0, 256},
      {SDLK_KP_9, 265},    {SDLK_KP_ENTER, 271}, {SDLK_UP, 273},     {SDLK_DOWN, 274},   {SDLK_RIGHT, 275},
      {SDLK_LEFT, 276},    {SDLK_F1, 282},      {SDLK_F12, 293},     {SDLK_RSHIFT, 303}, {SDLK_LSHIFT, 304},
      {SDLK_RCTRL, 305},   {SDLK_LCTRL, 306},   {SDLK_RALT, 307},    {SDLK_LALT, 308},   {SDLK_PAGEDOWN, 281},
      {SDLK_AUDIOPLAY, 0}, {SDLK_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(KeyCodeFromSdl(c.sdl)), c.code) << "SDL key " << c.sdl;
  }
}

TEST(KeyCode, TableIsAscendingAndEachSdlKeyMapsBack) {
  // Starting at 0 with a strict comparison rules out both a repeated code and an entry for 0,
  // which means no key.
  int previous = 0;
  std::set<std::string> names;
  for (const KeyInfo& k : KnownKeys()) {
    int code = static_cast<int>(k.code);
    EXPECT_GT(code, previous) << k.name;
    EXPECT_LT(code, kKeyCodeCount);
    previous = code;
    EXPECT_TRUE(names.insert(k.name).second) << "duplicate name " << k.name;
    // An entry without an SDL key cannot make the round trip: SDLK_UNKNOWN maps to 0, never to the
    // entry's own code.
    if (k.sdl != SDLK_UNKNOWN) {
      EXPECT_EQ(KeyCodeFromSdl(k.sdl), k.code) << k.name;
    }
    EXPECT_EQ(KeyCodeFromName(k.name), k.code) << k.name;
  }
}

TEST(KeyCode, NamesReadWellAndParseLoosely) {
  EXPECT_EQ(KeyName(276), "Left");
  EXPECT_EQ(KeyName(306), "Left Ctrl");
  EXPECT_EQ(KeyName(97), "A");
  EXPECT_EQ(KeyName(323), "Mouse 0");
  EXPECT_EQ(KeyName(330), "Joystick Button 0");
  EXPECT_EQ(KeyName(0), "None");
  // A number without an entry still gets a printable name, built from the number itself.
  EXPECT_EQ(KeyName(999), "Key 999");
  EXPECT_EQ(KeyCodeFromName("leftctrl"), KeyCode::LeftControl);
  EXPECT_EQ(KeyCodeFromName("PAGE UP"), KeyCode::PageUp);
  EXPECT_EQ(KeyCodeFromName("273"), KeyCode::UpArrow);
  EXPECT_EQ(KeyCodeFromName("3"), KeyCode::Alpha3);  // one digit is the digit key, not code 3
  EXPECT_EQ(KeyCodeFromName("nosuchkey"), KeyCode::None);
  EXPECT_EQ(KeyCodeFromName("314"), KeyCode::None);  // a gap in the numbering
  EXPECT_EQ(KeyCodeFromName("99999999999999999999"), KeyCode::None);  // past any int: no key, no exception
}

}  // namespace
}  // namespace qb::platform
