// HarnessInput.h -- input for a harnessed engine: keys, typed text, pointer, touches and controllers, queued
// into the next frame's event step (after the SDL events, before the named axes are worked out).
// Calls named Tap/Click/Press step frames themselves and say so; the others only queue and leave stepping
// to the test. Points are pointer coordinates (origin bottom left) unless the name says Gui.
#pragma once

#include <SDL_gamecontroller.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Types.h"
#include "support/Harness.h"

namespace qb::testing {

platform::Vector2 GuiToPointer(platform::Vector2 gui);  // (x, screen height - y)

void KeyDown(Harness& h, int code);  // held until KeyUp
void KeyUp(Harness& h, int code);
void TapKey(Harness& h, int code);  // down for one frame, up in the next: steps 2 frames
void TapKeyAndLook(Harness& h, int code);  // TapKey and one frame more, whose pass shows what the key changed
void TypeText(Harness& h, std::string_view utf8);

void PointerMove(Harness& h, platform::Vector2 pointer);
void PointerDown(Harness& h, platform::Vector2 pointer, int button = 0);  // moves there, then presses
void PointerUp(Harness& h, platform::Vector2 pointer, int button = 0);
void ClickAtGui(Harness& h, platform::Vector2 gui);  // press, step, release, step

void TouchBegin(Harness& h, int64_t finger, platform::Vector2 pointer);
void TouchMove(Harness& h, int64_t finger, platform::Vector2 pointer);
void TouchEnd(Harness& h, int64_t finger, platform::Vector2 pointer);
void TapAtGui(Harness& h, platform::Vector2 gui, int64_t finger = 1);  // begin, step, end, step

int ConnectController(Harness& h, const std::string& name = "Test Controller");  // at once; returns its id
void ControllerAxis(Harness& h, int id, SDL_GameControllerAxis axis, float value);  // stays until changed
void ControllerButton(Harness& h, int id, SDL_GameControllerButton button, bool down);
void PressControllerButton(Harness& h, int id, SDL_GameControllerButton button);  // down, step, up, step

// A controller as SDL itself sees hardware: a virtual game controller with every axis and button, attached
// (the game controller subsystem must be up). Returns its device index, or -1 with SDL_GetError() set.
int AttachVirtualController(const char* name);

}  // namespace qb::testing
