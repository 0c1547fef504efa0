// D1EntryPoints.cpp -- the calls into the game library and the encodings of their arguments.
#include "bridge/D1EntryPoints.h"

#include <algorithm>

#include "bridge/D1StepRate.h"
#include "bridge/RunJournal.h"
#include "platform/io/NativeLibrary.h"

namespace qb {

namespace NativeLibrary = platform::NativeLibrary;

D1EntryPoints::State D1EntryPoints::state;

std::string D1EntryPoints::entrypoint1(D1OP1 opcode, int argument) {
  return std::string(entrypoint1View(opcode, argument));
}

// Every call passes through here, so a running journal records each one once, as the library is given it.
std::string_view D1EntryPoints::entrypoint1View(D1OP1 opcode, int argument) {
  if (opcode == D1OP1::ONEFRAME) D1StepRate::CountStep();
  RunJournal::RecordCall1(static_cast<int>(opcode), argument);
  return NativeLibrary::CallEntrypoint1(static_cast<int>(opcode), argument);
}

std::string D1EntryPoints::entrypoint2(D1OP2 opcode, const std::string& argument) {
  RunJournal::RecordCall2(static_cast<int>(opcode), argument.c_str());
  return NativeLibrary::CallEntrypoint2(static_cast<int>(opcode), argument.c_str());
}

std::string D1EntryPoints::entrypoint2(D1OP2 opcode, std::nullptr_t) {
  RunJournal::RecordCall2(static_cast<int>(opcode), nullptr);
  return NativeLibrary::CallEntrypoint2(static_cast<int>(opcode), nullptr);
}

void D1EntryPoints::SendCheatKeystrokeAndPumpOneFrame(int keystroke) {
  entrypoint1(D1OP1::CHEATKEY, keystroke);
  std::string results = entrypoint1(D1OP1::ONEFRAME, 0);
  if (resultsProcessor) resultsProcessor(results);
}

void D1EntryPoints::SetScreenTouchPosition(platform::Vector2 pos) {
  entrypoint1(D1OP1::TOUCHINFO, static_cast<int>(pos.x) + static_cast<int>(pos.y) * 1000);
}

void D1EntryPoints::ResetScreenTouchPosition() { entrypoint1(D1OP1::TOUCHINFO, -1); }

// The value is held to 0..1 first: a negative or huge hundredths count would spill into the channel byte
// (and a NaN has no integer at all), so the game would hear another channel or none.
void D1EntryPoints::SendAnalogChannel(int channelNo, float analogValue) {
  const float value = analogValue >= 0.0f ? std::min(analogValue, 1.0f) : 0.0f;
  entrypoint1(D1OP1::ANALOG, static_cast<int>(value * 100) | (channelNo << 24));
}

std::string D1EntryPoints::SetParameter(const std::string& key, const std::string& payload) {
  return entrypoint2(D1OP2::SET_PARAM, key + D1OP2_PARAMETER_SEPARATOR + payload);
}

std::string D1EntryPoints::SetParameter(const std::string& key, const char* payload) {
  return SetParameter(key, std::string(payload ? payload : ""));
}

std::string D1EntryPoints::SetParameter(const std::string& key, int payload) {
  return SetParameter(key, std::to_string(payload));
}

std::string D1EntryPoints::SetParameter(const std::string& key, bool payload) {
  return SetParameter(key, std::string(payload ? "1" : "0"));
}

}  // namespace qb
