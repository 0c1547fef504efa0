// uiButton.h -- the round on-screen button: while touched it sets one hard-key bit (or runs a callback
// instead), and a stripe form also reports the finger's place along it as a touch on the picture. The
// layouts place them; the OK and MENU buttons off a round are uiButtons too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "touch/UIButtonHideable.h"

namespace qb {

namespace platform {
class Texture2D;
}
struct MicroTouch;

class uiButton : public UIButtonHideable {
 public:
  static constexpr std::string_view OFF = "_";  // a txt of exactly this: drawn as its tint only, no reaction

  std::string txt;  // the label; an arrow name ("up", "ur", "right", "down", "left", "ul") draws an arrow
  std::shared_ptr<platform::Texture2D> t2d_graphic;  // the background; the round button when unset
  std::string touchFilter;  // "" none, "linearbottom" or "pondrel": also report the finger's place
  bool RequireEdgeTrigger = false;       // react only to touches on the frame they begin
  bool BounceForOkayButtonOnly = false;  // the label wiggles to draw the eye
  std::function<void()> callBack;        // run on a touch instead of setting the bit

  int bit() const { return bit_; }
  // One of the six hard keys; sets txt to the key's name. Anything else is logged and changes nothing.
  void set_bit(int hardkey);

  // pos in pointer coordinates: presses the button when its touchable area holds the point; says whether.
  bool CheckTouch(platform::Vector3 pos);

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void Press(platform::Vector3 pos);
  bool KeepsItsFinger(const MicroTouch& touch) const;  // its own finger, slid off onto no other control
  int bit_ = 0;
};

}  // namespace qb
