// D1Camera.h -- dispatcher1's memory of the game's last camera command, which the play screen's camera
// following moves towards. Set by the frame results ("camera:") and by the play screen's start.
#pragma once

namespace qb {

struct D1Camera {
  static constexpr int CAMERACONTROL_ARG_SNAP = 1;  // bit of the camera arg asking for an immediate jump

  // Fields say who sets and who clears them; dispatcher1::ResetStaticState puts them back.
  struct State {
    int LastCameraX = 0, LastCameraY = 0, LastCameraArg = 0;  // set by SetCamera
  };
  static State state;

  static constexpr int& LastCameraX = state.LastCameraX;
  static constexpr int& LastCameraY = state.LastCameraY;
  static constexpr int& LastCameraArg = state.LastCameraArg;

  static void SetCamera(int x, int y, int arg);
  static void ResetCamera();  // the centre of the current game's resolution, snapping
};

}  // namespace qb
