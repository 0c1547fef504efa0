// UIButtonAnalog.h -- the three sliders that set analog channels from where a finger is: horizontal (one
// channel, lunar2), vertical with flat ends (one channel, lunar1 and lunar2) and the XY square (channels 0
// and 1, analog+2). Values go from 0 to 1 to the play screen's channel setter.
#pragma once

#include "touch/UIButtonHideable.h"

namespace qb {

/*
 * Each slider follows one finger: the one whose touch began on it. That finger keeps control when it
 * leaves the slider (values clamp to the ends) until it lifts; a finger that lands elsewhere and slides on
 * is ignored. The frame a finger lands sends nothing, and a lift sends nothing: the last value stays with
 * the play screen until a new one comes.
 */
class UIButtonAnalogBase : public UIButtonHideable {
 public:
  void (*SetAnalogChannel)(int channel, float value) = nullptr;  // set by the layout
  bool fingerDown = false;
  int fingerId = -1;

  void Start() override;
  void Update() override;

 protected:
  virtual void BeginFrameValues() {}               // what a slider takes once at the start of a frame
  virtual void SendValues(platform::Vector2 p) = 0;  // p in GUI coordinates
  void Send(int channel, float value) const;
};

class UIButtonAnalogHorizontal : public UIButtonAnalogBase {
 public:
  int analogChannel = 0;
  void OnGUI() override;

 protected:
  void SendValues(platform::Vector2 p) override;  // 0 at the left edge, 1 at the right
};

class UIButtonAnalogVertical : public UIButtonAnalogBase {
 public:
  int analogChannel = 1;
  float EndOfScaleFlatPortion = 0.08f;  // the top and bottom share of the bar that reads 1 and 0
  void OnGUI() override;

 protected:
  void BeginFrameValues() override;
  void SendValues(platform::Vector2 p) override;  // 1 at the top, 0 at the bottom

 private:
  float top_ = 0, span_ = 1;
};

class UIButtonAnalogXY : public UIButtonAnalogBase {
 public:
  void OnGUI() override;

 protected:
  void SendValues(platform::Vector2 p) override;  // channel 0 grows rightward, channel 1 upward
};

}  // namespace qb
