// UIButtonTank1.cpp -- the two sticks and the table from track pushes to direction keys.
#include "touch/UIButtonTank1.h"

#include "bridge/PlayState.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneObject.h"
#include "touch/VAButton.h"
#include "ui/MR.h"

namespace qb {

namespace {

VAButton* AddTrack(platform::SceneObject* container, platform::Rect area, const char* label) {
  VAButton* stick = container->AddComponent<VAButton>();
  stick->doClamp = stick->doNormalize = stick->directUDLR = stick->analog = false;
  stick->r_downable = area;
  stick->label = label;
  return stick;
}

// +1 pushed forward, -1 pulled back, 0 resting or no thumb.
int Track(const VAButton* stick) {
  if (!stick || !stick->fingerDown) return 0;
  if (stick->outputRaw.y > UIButtonTank1::Threshhold) return 1;
  if (stick->outputRaw.y < -UIButtonTank1::Threshhold) return -1;
  return 0;
}

// Both tracks together drive or spin; one track alone moves on odd frames and turns on even ones, so the
// game sees both.
struct TrackKeys {
  int left, right;
  int odd, even;
};
constexpr TrackKeys kTrackKeys[] = {
    {1, 1, HARDKEY::UP, HARDKEY::UP},       {-1, -1, HARDKEY::DOWN, HARDKEY::DOWN},
    {-1, 1, HARDKEY::LEFT, HARDKEY::LEFT},  {1, -1, HARDKEY::RIGHT, HARDKEY::RIGHT},
    {1, 0, HARDKEY::UP, HARDKEY::RIGHT},    {-1, 0, HARDKEY::DOWN, HARDKEY::LEFT},
    {0, 1, HARDKEY::UP, HARDKEY::LEFT},     {0, -1, HARDKEY::DOWN, HARDKEY::RIGHT},
};

}  // namespace

// The sticks sit in the very corners of the screen, not of the usable area.
UIButtonTank1* UIButtonTank1::Attach(platform::SceneObject* container) {
  UIButtonTank1* tank = container->AddComponent<UIButtonTank1>();
  const float s = 0.4f * MR::MINAXIS();
  const float sw = static_cast<float>(platform::Screen::width());
  const float sh = static_cast<float>(platform::Screen::height());
  tank->vableft = AddTrack(container, {0, sh - s, s, s}, "left\ntrack");
  tank->vabright = AddTrack(container, {sw - s, sh - s, s, s}, "right\ntrack");
  return tank;
}

void UIButtonTank1::Update() {
  const bool odd = ++counter % 2 != 0;
  const int left = Track(vableft), right = Track(vabright);
  int keys = 0;
  for (const TrackKeys& row : kTrackKeys)
    if (row.left == left && row.right == right) keys = odd ? row.odd : row.even;
  if (vabright && vabright->detectedTap) {
    vabright->detectedTap = false;
    keys |= HARDKEY::FIRE1;
  }
  if (vableft && vableft->detectedTap) {
    vableft->detectedTap = false;
    keys |= HARDKEY::FIRE2;
  }
  const bool spread = vableft && vabright && vableft->fingerDown && vabright->fingerDown &&
                      vableft->outputRaw.x < -Threshhold && vabright->outputRaw.x > Threshhold;
  if (spread) keys |= HARDKEY::FIRE1;
  PlayState::hardkeys |= keys;
}

}  // namespace qb
