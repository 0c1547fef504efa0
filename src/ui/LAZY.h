// LAZY.h -- the shell's fixed pictures (touch buttons, menu marks, side buttons, the white fill), each
// loaded from the app resources on first read and kept for the run. Screens and touch controls draw them.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace qb {

namespace platform {
class Texture2D;
}

/*
 * A picture that is missing gives null (the loader logs it once) and the caller draws nothing; the next
 * read asks the loader again, which answers from its own cache, so a missing picture costs a look-up and
 * never a second log line. After the first successful read, a read is a null check.
 */
struct LAZY {
  using Picture = std::shared_ptr<platform::Texture2D>;

  static const Picture& button_circular_1();
  static const Picture& touchbar_4x1();
  static const Picture& touchbar_8x1();
  static const Picture& t2d_pure_arrow_up();
  static const Picture& t2d_horizontal_analog();
  static const Picture& t2d_vertical_analog();
  static const Picture& t2d_analog_xy1();
  static const Picture& t2d_rect_rounded25();
  static const Picture& t2d_white32x32();  // stretched and tinted for every plain filled rectangle
  static const Picture& t2d_facebook();
  static const Picture& t2d_twitter();
  static const Picture& t2d_gamecenter();
  static const Picture& t2d_locked();
  static const Picture& t2d_smiley();
  static const Picture& t2d_newgame();
  static const Picture& t2d_new_game_up();
  static const Picture& t2d_new_game_down();
  static const Picture& t2d_pause();
  static const Picture& t2d_toggle_size();
  static const Picture& t2d_play_button();
  static const Picture& t2d_camera_solid();
  static const Picture& t2d_camera_x();
  static const Picture& t2d_splash_zelk_and_dog();

  // The resource path of every picture, in table order (tests and tools check them all).
  struct Entry {
    std::string_view property;
    std::string_view path;
  };
  static std::span<const Entry> Table();
};

}  // namespace qb
