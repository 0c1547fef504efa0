// D1Camera.cpp -- the game's last camera command.
#include "bridge/D1Camera.h"

#include "bridge/dispatcher1.h"

namespace qb {

D1Camera::State D1Camera::state;

void D1Camera::SetCamera(int x, int y, int arg) {
  LastCameraX = x;
  LastCameraY = y;
  LastCameraArg = arg;
}

void D1Camera::ResetCamera() {
  const platform::Vector2 res = dispatcher1::currentgameresolution();
  // The casts drop any half pixel: 160 x 145 gives 80, 72. The final 1 is CAMERACONTROL_ARG_SNAP,
  // so the view jumps there at once.
  SetCamera(static_cast<int>(res.x * 0.5f), static_cast<int>(res.y * 0.5f), 1);
}

}  // namespace qb
