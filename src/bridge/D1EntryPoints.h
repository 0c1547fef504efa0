// D1EntryPoints.h -- dispatcher1's calls into the game library's two text entry points and the encodings of
// their arguments: touches, analog channels, parameters and the cheat step. Used through dispatcher1 by the
// catalogue, the play screen, the attract demo, the input producers and the pause menu.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "bridge/D1Opcodes.h"
#include "platform/Types.h"

namespace qb {

struct D1EntryPoints {
  // Analog channels; values are fractions 0..1 with 0.5 the centre.
  static constexpr int ANALOG_X1 = 0;
  static constexpr int ANALOG_Y1 = 1;
  static constexpr int ANALOG_X2 = 2;
  static constexpr int ANALOG_Y2 = 3;
  static constexpr const char* D1OP2_PARAMETER_SEPARATOR = "=";

  // Fields say who sets and who clears them; dispatcher1::ResetStaticState puts them back (empty).
  struct State {
    // Hook up to play, filled by the app's wiring (see app/Wiring.h): carries out the answer of a cheat step
    // (SendCheatKeystrokeAndPumpOneFrame).
    std::function<void(const std::string& results)> resultsProcessor;
  };
  static State state;

  static constexpr std::function<void(const std::string&)>& resultsProcessor = state.resultsProcessor;

  // The two text calls: the answer is copied at once and is never null; "" is the neutral answer.
  static std::string entrypoint1(D1OP1 opcode, int argument);
  // The same call, answered in the library's own buffer: valid until the next call into the library. For the
  // step's answer, which is copied into a kept buffer so a step allocates nothing.
  static std::string_view entrypoint1View(D1OP1 opcode, int argument);
  static std::string entrypoint2(D1OP2 opcode, const std::string& argument);
  static std::string entrypoint2(D1OP2 opcode, std::nullptr_t);  // a null argument (CLEAR_PARAMS)

  static void SendCheatKeystrokeAndPumpOneFrame(int keystroke);
  static void SetScreenTouchPosition(platform::Vector2 pos);  // game pixels
  static void ResetScreenTouchPosition();
  static void SendAnalogChannel(int channelNo, float analogValue);

  static std::string SetParameter(const std::string& key, const std::string& payload);
  static std::string SetParameter(const std::string& key, const char* payload);  // keeps literals off bool
  static std::string SetParameter(const std::string& key, int payload);
  static std::string SetParameter(const std::string& key, bool payload);
};

}  // namespace qb
