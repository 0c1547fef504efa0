// LAZY.cpp -- the picture table and the load-on-first-read slots.
#include "ui/LAZY.h"

#include <array>

#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

// Loads each fixed picture on its first read and hands out the same slot from then on. An
// enumerator is the shared index of a picture: it picks the path in kTable and the slot in
// Slots(), and each public accessor passes its own to Get. A static reset empties the slots, after
// which the next read of a picture goes through the loader again.
enum Pic {
  kButtonCircular1, kTouchbar4x1, kTouchbar8x1, kPureArrowUp, kHorizontalAnalog, kVerticalAnalog, kAnalogXY1,
  kRectRounded25, kWhite32x32, kFacebook, kTwitter, kGameCenter, kLocked, kSmiley, kNewGame, kNewGameUp,
  kNewGameDown, kPause, kToggleSize, kPlayButton, kCameraSolid, kCameraX, kSplashZelkAndDog, kPicCount
};

// Rows must stand in the order of Pic, since nothing but the position ties them together: kSmiley
// is 13, so row 13 holds the smiley's path. Two swapped rows still compile and show the wrong
// picture, and a row left out at the end becomes an entry with an empty path; only a row too many
// is a compile error.
constexpr std::array<LAZY::Entry, kPicCount> kTable = {{
    {"button_circular_1", "Textures/uibuttons/20130208_directional_blank"},
    {"touchbar_4x1", "Textures/uibuttons/20131202_touchbox_256x64"},
    {"touchbar_8x1", "Textures/uibuttons/20131202_touchbox_512x64"},
    {"t2d_pure_arrow_up", "Textures/uibuttons/20131203_pure_arrow_up"},
    {"t2d_horizontal_analog", "Textures/uibuttons/20151126_outward_arrows"},
    {"t2d_vertical_analog", "Textures/uibuttons/20151122_diagonal_hashes"},
    {"t2d_analog_xy1", "Textures/uibuttons/20170609_analog_xy1"},
    {"t2d_rect_rounded25", "Textures/uibuttons/20140707_rect_rounded25"},
    {"t2d_white32x32", "Textures/white32x32"},
    {"t2d_facebook", "Textures/uibuttons/facebook_256"},
    {"t2d_twitter", "Textures/uibuttons/twitter_256"},
    {"t2d_gamecenter", "Textures/uibuttons/20160228_gamecenter"},
    {"t2d_locked", "Textures/uibuttons/locked"},
    {"t2d_smiley", "Textures/smiley"},
    {"t2d_newgame", "Textures/labels/new_cropped+3"},
    {"t2d_new_game_up", "Textures/labels/arrow_triple_64x64_up"},
    {"t2d_new_game_down", "Textures/labels/arrow_triple_64x64_down"},
    {"t2d_pause", "Textures/uibuttons/20140317_pause_icon"},
    {"t2d_toggle_size", "Textures/uibuttons/20171114_toggle_size"},
    {"t2d_play_button", "Textures/uibuttons/20171114_play_button"},
    {"t2d_camera_solid", "Textures/uibuttons/20150221_camera_gizmo_solid"},
    {"t2d_camera_x", "Textures/uibuttons/20150221_camera_gizmo_x"},
    {"t2d_splash_zelk_and_dog", "Textures/zelk_and_dog"},
}};

// The loaded pictures, one slot per table entry: filled by the first Get of each; emptied only by the reset.
std::array<LAZY::Picture, kPicCount>& Slots() {
  // A local static is built on the first call, so the slots exist whenever they are first asked
  // for, whatever order the program's static objects are set up in.
  static std::array<LAZY::Picture, kPicCount> slots;
  return slots;
}

// Dropping the slots gives up only this table's share of each picture; a caller that copied the
// pointer keeps its texture alive.
const bool registered = platform::RegisterStaticReset([] { Slots() = {}; });

// The reference returned is to the slot itself, so it turns null at a reset; copy the pointer to
// hold a picture longer.
const LAZY::Picture& Get(Pic which) {
  (void)registered;
  LAZY::Picture& slot = Slots()[which];
  // A null slot means either not yet read or failed to load, and both take this path.
  if (!slot) slot = platform::Resources::LoadTexture(std::string(kTable[which].path));
  return slot;
}

}  // namespace

// A new picture needs an enumerator before kPicCount, a row at the same position in kTable and an
// accessor here.
const LAZY::Picture& LAZY::button_circular_1() { return Get(kButtonCircular1); }
const LAZY::Picture& LAZY::touchbar_4x1() { return Get(kTouchbar4x1); }
const LAZY::Picture& LAZY::touchbar_8x1() { return Get(kTouchbar8x1); }
const LAZY::Picture& LAZY::t2d_pure_arrow_up() { return Get(kPureArrowUp); }
const LAZY::Picture& LAZY::t2d_horizontal_analog() { return Get(kHorizontalAnalog); }
const LAZY::Picture& LAZY::t2d_vertical_analog() { return Get(kVerticalAnalog); }
const LAZY::Picture& LAZY::t2d_analog_xy1() { return Get(kAnalogXY1); }
const LAZY::Picture& LAZY::t2d_rect_rounded25() { return Get(kRectRounded25); }
const LAZY::Picture& LAZY::t2d_white32x32() { return Get(kWhite32x32); }
const LAZY::Picture& LAZY::t2d_facebook() { return Get(kFacebook); }
const LAZY::Picture& LAZY::t2d_twitter() { return Get(kTwitter); }
const LAZY::Picture& LAZY::t2d_gamecenter() { return Get(kGameCenter); }
const LAZY::Picture& LAZY::t2d_locked() { return Get(kLocked); }
const LAZY::Picture& LAZY::t2d_smiley() { return Get(kSmiley); }
const LAZY::Picture& LAZY::t2d_newgame() { return Get(kNewGame); }
const LAZY::Picture& LAZY::t2d_new_game_up() { return Get(kNewGameUp); }
const LAZY::Picture& LAZY::t2d_new_game_down() { return Get(kNewGameDown); }
const LAZY::Picture& LAZY::t2d_pause() { return Get(kPause); }
const LAZY::Picture& LAZY::t2d_toggle_size() { return Get(kToggleSize); }
const LAZY::Picture& LAZY::t2d_play_button() { return Get(kPlayButton); }
const LAZY::Picture& LAZY::t2d_camera_solid() { return Get(kCameraSolid); }
const LAZY::Picture& LAZY::t2d_camera_x() { return Get(kCameraX); }
const LAZY::Picture& LAZY::t2d_splash_zelk_and_dog() { return Get(kSplashZelkAndDog); }

// A view of the constant table: reading it loads no picture, and it stays valid for the whole run.
std::span<const LAZY::Entry> LAZY::Table() { return kTable; }

}  // namespace qb
