// KeyCode.cpp -- the SDL2 → shell key table and key names.
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "wire/Text.h"

namespace qb::platform {
namespace {

// Translates between shell key codes, SDL2 keycodes and readable names, all from the one constant
// table kKeys. Lookups by shell code go through Find, a binary search, so the rows must stay in
// ascending code order; lookups by SDL keycode or by name walk the rows and take the first match.
// Nothing here changes at run time, so the functions need no set-up and no order of calls. K turns
// a plain number into a KeyCode, for rows whose code has no enumerator (33 for '!') and for codes
// typed as digits.
constexpr KeyCode K(int code) { return static_cast<KeyCode>(code); }

// Ascending by code. Printable keys carry their character as both codes, since SDL2 keycodes of character
// keys are that character too.
constexpr KeyInfo kKeys[] = {
    {KeyCode::Backspace, SDLK_BACKSPACE, "Backspace"},
    {KeyCode::Tab, SDLK_TAB, "Tab"},
    {KeyCode::Clear, SDLK_CLEAR, "Clear"},
    {KeyCode::Return, SDLK_RETURN, "Return"},
    {KeyCode::Pause, SDLK_PAUSE, "Pause"},
    {KeyCode::Escape, SDLK_ESCAPE, "Escape"},
    {KeyCode::Space, SDLK_SPACE, "Space"},
    {K(33), '!', "!"},
    {K(34), '"', "\""},
    {K(35), '#', "#"},
    {K(36), '$', "$"},
    {K(37), '%', "%"},
    {K(38), '&', "&"},
    {K(39), '\'', "'"},
    {K(40), '(', "("},
    {K(41), ')', ")"},
    {K(42), '*', "*"},
    {K(43), '+', "+"},
    {K(44), ',', ","},
    {K(45), '-', "-"},
    {K(46), '.', "."},
    {K(47), '/', "/"},
    {K(48), '0', "0"},
    {K(49), '1', "1"},
    {K(50), '2', "2"},
    {K(51), '3', "3"},
    {K(52), '4', "4"},
    {K(53), '5', "5"},
    {K(54), '6', "6"},
    {K(55), '7', "7"},
    {K(56), '8', "8"},
    {K(57), '9', "9"},
    {K(58), ':', ":"},
    {K(59), ';', ";"},
    {K(60), '<', "<"},
    {K(61), '=', "="},
    {K(62), '>', ">"},
    {K(63), '?', "?"},
    {K(64), '@', "@"},
    {K(91), '[', "["},
    {K(92), '\\', "\\"},
    {K(93), ']', "]"},
    {K(94), '^', "^"},
    {K(95), '_', "_"},
    {K(96), '`', "`"},
    {K(97), 'a', "A"},
    {K(98), 'b', "B"},
    {K(99), 'c', "C"},
    {K(100), 'd', "D"},
    {K(101), 'e', "E"},
    {K(102), 'f', "F"},
    {K(103), 'g', "G"},
    {K(104), 'h', "H"},
    {K(105), 'i', "I"},
    {K(106), 'j', "J"},
    {K(107), 'k', "K"},
    {K(108), 'l', "L"},
    {K(109), 'm', "M"},
    {K(110), 'n', "N"},
    {K(111), 'o', "O"},
    {K(112), 'p', "P"},
    {K(113), 'q', "Q"},
    {K(114), 'r', "R"},
    {K(115), 's', "S"},
    {K(116), 't', "T"},
    {K(117), 'u', "U"},
    {K(118), 'v', "V"},
    {K(119), 'w', "W"},
    {K(120), 'x', "X"},
    {K(121), 'y', "Y"},
    {K(122), 'z', "Z"},
    {KeyCode::Delete, SDLK_DELETE, "Delete"},
    {KeyCode::Keypad0, SDLK_KP_0, "Keypad 0"},
    {KeyCode::Keypad1, SDLK_KP_1, "Keypad 1"},
    {KeyCode::Keypad2, SDLK_KP_2, "Keypad 2"},
    {KeyCode::Keypad3, SDLK_KP_3, "Keypad 3"},
    {KeyCode::Keypad4, SDLK_KP_4, "Keypad 4"},
    {KeyCode::Keypad5, SDLK_KP_5, "Keypad 5"},
    {KeyCode::Keypad6, SDLK_KP_6, "Keypad 6"},
    {KeyCode::Keypad7, SDLK_KP_7, "Keypad 7"},
    {KeyCode::Keypad8, SDLK_KP_8, "Keypad 8"},
    {KeyCode::Keypad9, SDLK_KP_9, "Keypad 9"},
    {KeyCode::KeypadPeriod, SDLK_KP_PERIOD, "Keypad ."},
    {KeyCode::KeypadDivide, SDLK_KP_DIVIDE, "Keypad /"},
    {KeyCode::KeypadMultiply, SDLK_KP_MULTIPLY, "Keypad *"},
    {KeyCode::KeypadMinus, SDLK_KP_MINUS, "Keypad -"},
    {KeyCode::KeypadPlus, SDLK_KP_PLUS, "Keypad +"},
    {KeyCode::KeypadEnter, SDLK_KP_ENTER, "Keypad Enter"},
    {KeyCode::KeypadEquals, SDLK_KP_EQUALS, "Keypad ="},
    {KeyCode::UpArrow, SDLK_UP, "Up"},
    {KeyCode::DownArrow, SDLK_DOWN, "Down"},
    {KeyCode::RightArrow, SDLK_RIGHT, "Right"},
    {KeyCode::LeftArrow, SDLK_LEFT, "Left"},
    {KeyCode::Insert, SDLK_INSERT, "Insert"},
    {KeyCode::Home, SDLK_HOME, "Home"},
    {KeyCode::End, SDLK_END, "End"},
    {KeyCode::PageUp, SDLK_PAGEUP, "Page Up"},
    {KeyCode::PageDown, SDLK_PAGEDOWN, "Page Down"},
    {KeyCode::F1, SDLK_F1, "F1"},
    {KeyCode::F2, SDLK_F2, "F2"},
    {KeyCode::F3, SDLK_F3, "F3"},
    {KeyCode::F4, SDLK_F4, "F4"},
    {KeyCode::F5, SDLK_F5, "F5"},
    {KeyCode::F6, SDLK_F6, "F6"},
    {KeyCode::F7, SDLK_F7, "F7"},
    {KeyCode::F8, SDLK_F8, "F8"},
    {KeyCode::F9, SDLK_F9, "F9"},
    {KeyCode::F10, SDLK_F10, "F10"},
    {KeyCode::F11, SDLK_F11, "F11"},
    {KeyCode::F12, SDLK_F12, "F12"},
    {KeyCode::F13, SDLK_F13, "F13"},
    {KeyCode::F14, SDLK_F14, "F14"},
    {KeyCode::F15, SDLK_F15, "F15"},
    {KeyCode::Numlock, SDLK_NUMLOCKCLEAR, "Num Lock"},
    {KeyCode::CapsLock, SDLK_CAPSLOCK, "Caps Lock"},
    {KeyCode::ScrollLock, SDLK_SCROLLLOCK, "Scroll Lock"},
    {KeyCode::RightShift, SDLK_RSHIFT, "Right Shift"},
    {KeyCode::LeftShift, SDLK_LSHIFT, "Left Shift"},
    {KeyCode::RightControl, SDLK_RCTRL, "Right Ctrl"},
    {KeyCode::LeftControl, SDLK_LCTRL, "Left Ctrl"},
    {KeyCode::RightAlt, SDLK_RALT, "Right Alt"},
    {KeyCode::LeftAlt, SDLK_LALT, "Left Alt"},
    {KeyCode::RightCommand, SDLK_UNKNOWN, "Right Command"},
    {KeyCode::LeftCommand, SDLK_UNKNOWN, "Left Command"},
    {KeyCode::LeftWindows, SDLK_LGUI, "Left Super"},
    {KeyCode::RightWindows, SDLK_RGUI, "Right Super"},
    {KeyCode::AltGr, SDLK_MODE, "Alt Gr"},
    {KeyCode::Help, SDLK_HELP, "Help"},
    {KeyCode::Print, SDLK_PRINTSCREEN, "Print"},
    {KeyCode::SysReq, SDLK_SYSREQ, "SysReq"},
    {KeyCode::Break, SDLK_UNKNOWN, "Break"},
    {KeyCode::Menu, SDLK_APPLICATION, "Menu"},
    {K(323), SDLK_UNKNOWN, "Mouse 0"},
    {K(324), SDLK_UNKNOWN, "Mouse 1"},
    {K(325), SDLK_UNKNOWN, "Mouse 2"},
    {K(326), SDLK_UNKNOWN, "Mouse 3"},
    {K(327), SDLK_UNKNOWN, "Mouse 4"},
    {K(328), SDLK_UNKNOWN, "Mouse 5"},
    {K(329), SDLK_UNKNOWN, "Mouse 6"},
    {K(330), SDLK_UNKNOWN, "Joystick Button 0"},
    {K(331), SDLK_UNKNOWN, "Joystick Button 1"},
    {K(332), SDLK_UNKNOWN, "Joystick Button 2"},
    {K(333), SDLK_UNKNOWN, "Joystick Button 3"},
    {K(334), SDLK_UNKNOWN, "Joystick Button 4"},
    {K(335), SDLK_UNKNOWN, "Joystick Button 5"},
    {K(336), SDLK_UNKNOWN, "Joystick Button 6"},
    {K(337), SDLK_UNKNOWN, "Joystick Button 7"},
    {K(338), SDLK_UNKNOWN, "Joystick Button 8"},
    {K(339), SDLK_UNKNOWN, "Joystick Button 9"},
    {K(340), SDLK_UNKNOWN, "Joystick Button 10"},
    {K(341), SDLK_UNKNOWN, "Joystick Button 11"},
    {K(342), SDLK_UNKNOWN, "Joystick Button 12"},
    {K(343), SDLK_UNKNOWN, "Joystick Button 13"},
    {K(344), SDLK_UNKNOWN, "Joystick Button 14"},
    {K(345), SDLK_UNKNOWN, "Joystick Button 15"},
    {K(346), SDLK_UNKNOWN, "Joystick Button 16"},
    {K(347), SDLK_UNKNOWN, "Joystick Button 17"},
    {K(348), SDLK_UNKNOWN, "Joystick Button 18"},
    {K(349), SDLK_UNKNOWN, "Joystick Button 19"},
};

// Letters and punctuation compare without case and spaces, so "Left Ctrl" and "leftctrl" are one name.
std::string Normalise(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char holds
    // for bytes above 127 where char is signed. Only the space character is dropped, so "Keypad /"
    // becomes "keypad/".
    if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Gives the row of a shell code, or null when the table has none. The pointer leads into the
// static table, so it stays valid for the whole run.
const KeyInfo* Find(int code) {
  auto it = std::lower_bound(std::begin(kKeys), std::end(kKeys), code,
                             [](const KeyInfo& k, int c) { return static_cast<int>(k.code) < c; });
  // lower_bound stops at the first row not below code, which need not be code itself: 314 lands on
  // Help (315) and 350 runs off the end, and both give null.
  return it != std::end(kKeys) && static_cast<int>(it->code) == code ? it : nullptr;
}

}  // namespace

// The span views the static table directly, so a caller may keep it and pointers to its rows.
std::span<const KeyInfo> KnownKeys() { return kKeys; }

KeyCode KeyCodeFromSdl(SDL_Keycode sdl) {
  // Several rows hold SDLK_UNKNOWN because no SDL2 keycode is mapped to them. Without this test an
  // unknown key would match the first of these and come back as RightCommand.
  if (sdl == SDLK_UNKNOWN) return KeyCode::None;
  // The letter rows hold lower-case keycodes, so a capital is folded first: 'A' is 65, plus 32
  // gives 97, the row of KeyCode::A.
  if (sdl >= 'A' && sdl <= 'Z') sdl += 'a' - 'A';
  // The rows are sorted by shell code and not by SDL keycode, so this direction needs a plain
  // scan.
  for (const KeyInfo& k : kKeys) {
    if (k.sdl == sdl) return k.code;
  }
  return KeyCode::None;
}

SDL_Keycode SdlKeycodeFor(int code) {
  const KeyInfo* k = Find(code);
  // SDLK_UNKNOWN covers two cases: a code with no row (314), and a row that has no SDL2 keycode
  // (RightCommand at 309, Mouse 0 at 323). ReadKey in RecordingFormat.cpp uses this to refuse
  // both.
  return k ? k->sdl : SDLK_UNKNOWN;
}

std::string KeyName(int code) {
  // Code 0 has no row, so without this line it would be shown as "Key 0".
  if (code == 0) return "None";
  if (const KeyInfo* k = Find(code)) return k->name;
  // This fallback is for reading only: KeyCodeFromName does not turn "Key 314" back into a code,
  // as it is neither a name in the table nor all digits.
  return "Key " + std::to_string(code);
}

KeyCode KeyCodeFromName(std::string_view text) {
  std::string wanted = Normalise(text);
  // Text made only of spaces ends here too; the space key is found by its name, "Space".
  if (wanted.empty()) return KeyCode::None;
  for (const KeyInfo& k : kKeys) {
    // Names are tried before numbers, so "7" is the key with the character 7 (code 55) and not
    // code 7. "13" is no key's name and goes on to be read as a code, which gives Return.
    if (Normalise(k.name) == wanted) return k.code;
  }
  // Digits only; a number too large for an int is simply no key.
  if (std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; }) && wanted.size() > 1) {
    const std::optional<int> code = wire::ReadInteger<int>(wanted);
    // The code must also have a row: "314" is below kKeyCodeCount but falls in a gap of the table,
    // so it is no key.
    if (code && *code < kKeyCodeCount && Find(*code)) return K(*code);
  }
  // None stands for text that was not understood as well as for the word "None", so a caller
  // cannot tell the two apart by the result.
  return KeyCode::None;
}

}  // namespace qb::platform
