// OurStyles.h -- the shell's text styles in seven families, sized in notional points on a 320-point-wide
// panel so text keeps its share of the panel on every screen. Every screen and overlay draws text with them.
#pragma once

#include "platform/gui/GuiStyle.h"

namespace qb {

/*
 * A request for size s gets a style of font size trunc(MR::W() × s / 320) pixels, white text, built on the
 * first request and cached per family and size. The same object comes back for the same family and size
 * until the caches are dropped, so treat it as shared and read-only; copy it for a variant.
 *
 * The caches are dropped when the screen size changes, noticed by CheckPortraitVsLandscape, which every
 * family but LABELLJ and CENTERWRAP runs first. A reference obtained before a drop stays valid for the rest
 * of that frame (dropped styles are kept until a later frame drops again), so one OnGUI can mix families.
 */
struct OurStyles {
  static constexpr int NotionalPointWidth = 320;

  static const platform::GuiStyle& LABELLJ(int fontsize);     // middle left, no wrap
  static const platform::GuiStyle& LABELULX(int fontsize);    // upper left, wrapping
  static const platform::GuiStyle& LABELURX(int fontsize);    // upper right, wrapping
  static const platform::GuiStyle& LABELRJ(int fontsize);     // middle right, no wrap
  static const platform::GuiStyle& LABELCJ(int fontsize);     // middle centre, no wrap
  static const platform::GuiStyle& BUTTONBASE(int fontsize);  // the skin's button, centred
  static const platform::GuiStyle& CENTERWRAP(int fontsize);  // middle centre, wrapping

  // Drops every cache when the screen size differs from the one they were built for.
  static void CheckPortraitVsLandscape();
  static int PixelSize(int fontsize);  // trunc(MR::W() × fontsize / 320)
};

}  // namespace qb
