// KeyCode.h -- the key numbering the shell speaks (SDL 1.2 codes, mouse at 323+, joystick buttons at 330+)
// and the one table that turns SDL2 keycodes into it. Used by Input, the key remapping screen and the play
// input mapping, which store these numbers in the preferences.
#pragma once

#include <SDL_keycode.h>

#include <span>
#include <string>

namespace qb::platform {

// Characters are their lower-case ASCII code; the rest follows the SDL 1.2 numbering.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Clear = 12,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  Quote = 39,
  Comma = 44,
  Minus = 45,
  Period = 46,
  Slash = 47,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Semicolon = 59,
  Equals = 61,
  LeftBracket = 91,
  Backslash = 92,
  RightBracket = 93,
  BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266,
  KeypadDivide = 267,
  KeypadMultiply = 268,
  KeypadMinus = 269,
  KeypadPlus = 270,
  KeypadEnter = 271,
  KeypadEquals = 272,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
  Numlock = 300,
  CapsLock = 301,
  ScrollLock = 302,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  RightCommand = 309,
  LeftCommand = 310,
  LeftWindows = 311,
  RightWindows = 312,
  AltGr = 313,
  Help = 315,
  Print = 316,
  SysReq = 317,
  Break = 318,
  Menu = 319,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  // Controller button b (an SDL_GameControllerButton) of any controller is JoystickButton0 + b.
  JoystickButton0 = 330,
  JoystickButtonLast = 349,
};

inline constexpr int kKeyCodeCount = 350;  // every code is below this

struct KeyInfo {
  KeyCode code;
  SDL_Keycode sdl;   // SDLK_UNKNOWN for mouse and joystick buttons
  const char* name;  // what the remapping screen shows
};

// Every key the platform knows, in ascending code order (the remapping screen scans them in this order).
std::span<const KeyInfo> KnownKeys();

// The shell's code for an SDL2 keycode; KeyCode::None when it has none.
KeyCode KeyCodeFromSdl(SDL_Keycode sdl);

// The SDL2 keycode of a keyboard key; SDLK_UNKNOWN for mouse, joystick and unknown codes.
SDL_Keycode SdlKeycodeFor(int code);

// A readable name ("Left", "Space", "Left Ctrl", "A", "Mouse 0"); "Key 123" for codes outside the table.
std::string KeyName(int code);

// The code whose name matches text ignoring case and spaces ("leftctrl", "Page Up"), or a decimal code.
KeyCode KeyCodeFromName(std::string_view text);

}  // namespace qb::platform
