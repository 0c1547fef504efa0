// MR.h -- screen metrics: the panel (a portrait-shaped centred column) and the full area over the usable
// height, and the rectangles every screen, overlay and touch control builds from fractions of them.
#pragma once

#include "platform/Types.h"

namespace qb {

/*
 * Nothing is cached: every value is worked out from the current screen size when it is read, so a rotation
 * or a window resize shows at once. Rectangles are GUI rectangles (pixels, origin top left, y down).
 *
 * The usable height is the whole screen height, except on portrait screens narrower than TALLASP, where a
 * band of that aspect is centred and equal margins stay above and below. The panel is the whole width on a
 * portrait or square screen and a column 0.7 of the usable height wide on a landscape one; the full area is
 * the whole width, capped to a centred band of aspect WIDEASP on screens wider than that.
 */
struct MR {
  static constexpr float PANELASPECT = 0.7f;
  static constexpr float TALLASP = 0.5621486306190491f;  // not 1 / WIDEASP, on purpose
  static constexpr float WIDEASP = 1.7758046388626099f;

  static float ASPECT();   // width / height
  static bool TALL();      // narrower than TALLASP
  static bool WIDE();      // wider than WIDEASP
  static bool LS();        // landscape: strictly wider than tall
  static float MINAXIS();  // the smaller screen side
  static float TOP();      // fraction of the screen height above the usable height
  static float Y();        // first row of the usable height
  static float YS();       // a start row a little below Y
  static float H();        // usable height
  static float B();        // row where the usable height ends
  static float W();        // panel width
  static float X();        // panel left edge
  static float FW();       // full-area width
  static float FX();       // full-area left edge

  // Fractions are not clamped: callers place rectangles outside the areas on purpose.
  static platform::Rect SR(float fx, float fy, float fw, float fh);   // in fractions of the panel
  static platform::Rect SRS(float fx, float fy, float fw, float fh);  // the same as SR
  static platform::Rect FR(float fx, float fy, float fw, float fh);   // in fractions of the full area
  // Row n of eight stacked menu rows, each a ninth of the usable height and four rows wide, centred on
  // the screen; n wraps, so -1 is row 7 and 8 is row 0.
  static platform::Rect mr8(int n);
};

}  // namespace qb
