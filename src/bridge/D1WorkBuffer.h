// D1WorkBuffer.h -- dispatcher1's copy of the game's 8-bit frame (or of the placeholder frame where the
// platform carries no library). Used through dispatcher1 by the presentation surfaces and the tools scenes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qb {

struct D1WorkBuffer {
  // Fields say who sets and who clears them; dispatcher1::ResetStaticState puts them back.
  struct State {
    std::vector<uint8_t> workbuf;       // the last 8-bit frame, refilled by getkpworkbuf from step to step
    bool warnedNullWorkBuffer = false;  // set by getkpworkbuf on a null buffer, so it logs once
    bool warnedOutsizedFrame = false;   // set by getkpworkbuf on a resolution past kColourSpan, so it logs once
  };
  static State state;

  // The 8-bit frame: W x H bytes of the current resolution, copied from the library (or the placeholder
  // frame where the platform carries no library), valid until the next call. Whether it is pixels or a
  // text screen (IsTextModeFrame) is the presentation surface's to decide. A library answering null, or a
  // resolution wider or taller than kColourSpan, logs once and gives an empty frame.
  struct Frame8 {
    std::span<const uint8_t> bytes;
    int width = 0, height = 0;
  };
  static Frame8 getkpworkbuf();
  static bool IsTextModeFrame(std::span<const uint8_t> frame);  // begins with "TextModeSurfaceAhead:"
  // Noise of indices 0 and 8 crossed by two diagonals of one random index (0-254).
  static std::vector<uint8_t> MakePlaceholderFrame(int width, int height, uint32_t seed);
};

}  // namespace qb
