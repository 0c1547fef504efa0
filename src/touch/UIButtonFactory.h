// UIButtonFactory.h -- turns a control scheme number into the live on-screen controls of the current game:
// the layout builders of every scheme, the OK and MENU buttons shown off a round, and the key labels the
// game asks for. The play scene, the frame results ("keylabel:", "motion8:") and the pause menu call it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace qb {

class uiButton;

/*
 * One layout at a time: every control is a component on the scene object STATE.CurrentUIButtons, which
 * MakeControlSchemeNo replaces, so destroying it removes the whole layout (the overlay manager included).
 * Labels outlive layouts: LastCommandedKeyLabels keeps the label last asked for each hard key until
 * ResetKeyLabelsToDefault, and every layout ends by putting them back on its buttons.
 *
 * Builders read the screen metrics (MR) when they run and the current game's SouthPaw flag, which moves the
 * controls to the other side for left-handed play. Sizes are fractions of the smaller screen side.
 */
struct UIButtonFactory {
  // Fields say who sets and who clears them; the static-state reset puts them back.
  struct State {
    // The characters the eight-way pad types instead of hard keys, as code points; set by the game's
    // "motion8:" (exactly eight, else absent), cleared whenever a layout is made.
    std::optional<std::u32string> Motion8characters;
    std::map<int, std::string> keyLabels;  // set by ApplyButtonLabel, cleared by ResetKeyLabelsToDefault
    bool ReapplyLastCommandedKeyLabels_ProhibitReentrancy = false;  // set while labels are being put back
  };
  static State state;

  static constexpr std::optional<std::u32string>& Motion8characters = state.Motion8characters;
  static void SetMotion8characters(std::string_view utf8);  // "" clears; the caller has checked the length

  static std::map<int, std::string>& LastCommandedKeyLabels() { return state.keyLabels; }  // HARDKEY bit → label
  static constexpr bool& ReapplyLastCommandedKeyLabels_ProhibitReentrancy =
      state.ReapplyLastCommandedKeyLabels_ProhibitReentrancy;

  static platform::Color ButtonColorAlpha() { return {1, 1, 1, 0.5f}; }  // the tint of every drawn button
  static float MinimalDimension();                                      // MR::MINAXIS

  // The layout of the current game's scheme, on Android and iOS only (never on a TV build).
  static void MakeAppropriateControls();
  static void MakeControlSchemeNo(int which);

  static void ApplyButtonLabel(int hardkey, const std::string& label);  // remembered, then re-applied
  static void ReapplyLastCommandedKeyLabels();
  static void ResetKeyLabelsToDefault();  // buttons keep their texts until the next layout

  static void RemoveButtonsByHardkey(int hardkey);
  static void MoveButtonToCenter(int hardkey);  // centred on the screen width
  static void NegateRectCenter(uiButton* uib);  // mirrored left to right across the screen

  static void MakeNonPlayModeButtons();

  // ---- The layout builders (UIButtonFactory_layouts.cpp) ----
  static void MakeLayoutLegacyPalmOS();
  static void MakeLayoutLeftRightFire1(bool specificSouthpaw);
  static void MakeLayoutLeftRightFire12();
  static void MakeLayoutEdge2();
  static void MakeLayoutUDONLY(bool center, bool useRectangularButtonGraphics, bool invertUpAndDown,
                               bool mapFire12InsteadOfUpDown);
  static void MakeLayoutFire1Fire2Horizontal();
  static void MakeLayoutFire1Fire2Vertical();
  static void MakeLayoutDPADNWayFF(int n, bool larger);
  static void MakeLayoutHorizUD();
  static void MakeLayoutHorizontalPositionalStripe(const std::string& touchFilter, float leftFraction,
                                                   float widthFraction);
  static void MakeLayoutVersus3();
  static void MakeLayoutStrokeLR(int numButtons);
  static void MakeLayoutAnalogVertical();
  static void MakeLayoutAnalogHorizontal();
  static void MakeLayoutAnalogSquare();
  static void MakeLayoutVAButton(float VABXFraction, float VABYFraction, bool constrainX, bool constrainY,
                                 bool analog);
  static void MakeLayoutTank1();
};

}  // namespace qb
