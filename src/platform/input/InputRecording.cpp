// InputRecording.cpp -- writing a run's input as it happens, and playing a file's lines frame by frame.
#include "platform/input/InputRecording.h"

#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"

namespace qb::platform {
namespace {

// Writes input events as text lines stamped with a frame number, and plays such lines back on the
// same frames. Finger positions are stored in pixels and turned back into screen fractions with
// the screen size at replay. On both sides BeginFrame advances the frame counter, so it must run
// before that frame's events are written or played.
bool IsFinger(const SDL_Event& e) {
  return e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::string& path, const RecordingHeader& header) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The flush pushes the header out now, so a failed write shows in the check below.
  out << FormatHeader(header) << std::flush;
  if (!out) {
    Log::Error("RECORD: Failed to write '" + path + "'; this run is not recorded");
    return nullptr;
  }
  Log::Info("RECORD: recording input to '" + path + "'");
  return std::unique_ptr<InputRecorder>(new InputRecorder(std::move(out)));
}

void InputRecorder::BeginFrame(float seconds) {
  ++frame_;
  betweenFrames_ = false;
  // Only a changed step is written: if 0.02, 0.02, 0.03 follow a different step, the first and
  // third frames get a line. Replay holds the last step in between.
  if (step_ != seconds) out_ << FormatStep(frame_, seconds);
  step_ = seconds;
}

void InputRecorder::EndFrame() {
  betweenFrames_ = true;
  out_.flush();  // a run that crashes keeps every frame it finished
}

void InputRecorder::Event(const SDL_Event& event) {
  out_ << FormatEvent(EventFrame(), IsFinger(event) ? FingerInPixels(event, Screen::width(), Screen::height()) : event);
  if (event.type == SDL_QUIT) quitWritten_ = true;
}

void InputRecorder::ControllerConnected(int id, const std::string& name) {
  out_ << FormatControllerConnect(EventFrame(), id, name);
}

void InputRecorder::Finish() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Ends the recording with a quit on the last frame unless one was already written; the flag also
  // keeps a second Finish from adding another.
  if (!quitWritten_) out_ << FormatEvent(frame_, quit);
  quitWritten_ = true;
  out_.flush();
}

std::unique_ptr<InputReplay> InputReplay::Open(const std::string& path) {
  std::string text, why;
  if (DataFolder::ReadFileAt(path, kMaxReplayBytes, text, why) != DataFolder::ReadResult::Read) {
    Log::Error("REPLAY: Failed to read '" + Log::Printable(path) + "': it " + why + "; no input is replayed");
    return nullptr;
  }
  return FromText(text, path);
}

std::unique_ptr<InputReplay> InputReplay::FromText(std::string_view text, const std::string& name) {
  ParsedRecording recording = ParseRecording(text);
  // Without a header nothing can be replayed; an error after it still leaves the earlier lines
  // usable.
  if (!recording.headerRead) {
    Log::Error("REPLAY: '" + name + "' " + recording.error + "; no input is replayed");
    return nullptr;
  }
  if (!recording.error.empty())
    Log::Error("REPLAY: '" + name + "' " + recording.error + "; the replay stops before that line");
  Log::Info("REPLAY: replaying '" + name + "'");
  return std::unique_ptr<InputReplay>(new InputReplay(std::move(recording)));
}

std::optional<float> InputReplay::BeginFrame() {
  ++frame_;
  const auto& lines = recording_.lines;
  // Looks ahead without moving next_, because PlayFrame still has to pass these lines. A line left
  // from an earlier frame would stop the scan at once, so PlayFrame must run each frame.
  for (size_t i = next_; i < lines.size() && lines[i].frame == frame_; ++i)
    if (lines[i].kind == RecordedLine::Kind::Step) step_ = lines[i].step;
  return step_;
}

void InputReplay::PlayFrame(const std::function<void(const SDL_Event&)>& dispatch) {
  const auto& lines = recording_.lines;
  // Using <= lets a line whose frame has already passed play late instead of blocking all those
  // behind it.
  for (; next_ < lines.size() && lines[next_].frame <= frame_; ++next_) {
    const RecordedLine& line = lines[next_];
    switch (line.kind) {
      // BeginFrame has already taken the step.
      case RecordedLine::Kind::Step: break;
      case RecordedLine::Kind::ControllerConnect: Input::ConnectController(line.controller, line.name); break;
      case RecordedLine::Kind::Event:
        dispatch(IsFinger(line.event) ? FingerNormalised(line.event, Screen::width(), Screen::height()) : line.event);
        break;
    }
  }
}

}  // namespace qb::platform
