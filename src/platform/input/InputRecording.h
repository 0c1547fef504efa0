// InputRecording.h -- --record and --replay: the recorder that writes a run's frame steps and input events to
// a file, and the replay that feeds such a file back in place of the live devices. The engine owns both and
// calls them at frame steps 1 and 2; Input hands the recorder every event it takes (live, replayed or injected).
#pragma once

#include <SDL_events.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/RecordingFormat.h"

namespace qb::platform {

class InputRecorder {
 public:
  // Creates the file and writes the header; null (with a "RECORD:" line) when it cannot be written.
  static std::unique_ptr<InputRecorder> Create(const std::string& path, const RecordingHeader& header);

  // Frame bounds, from the engine: a frame's step is written when it differs from the one before. Input
  // that comes between two frames (a test connecting a controller) is written as the next frame's.
  void BeginFrame(float seconds);
  void EndFrame();
  void Event(const SDL_Event& event);  // kept when the file has a line for it
  void ControllerConnected(int id, const std::string& name);
  void Finish();  // the run ends after this frame: writes its quit line unless a quit event was written

 private:
  explicit InputRecorder(std::ofstream out) : out_(std::move(out)) {}
  int EventFrame() const { return betweenFrames_ ? frame_ + 1 : frame_; }

  std::ofstream out_;
  int frame_ = 0;               // frames begun
  bool betweenFrames_ = true;   // cleared by BeginFrame, set by EndFrame
  std::optional<float> step_;   // the step written last
  bool quitWritten_ = false;
};

class InputReplay {
 public:
  // The largest file a replay reads (some hours of play in a window): it is read whole, and more would only
  // be memory taken from the run.
  static constexpr size_t kMaxReplayBytes = 32u << 20;

  // Reads the whole file: null (with a "REPLAY:" line) when it is no regular file of at most kMaxReplayBytes,
  // cannot be read, or its header is bad. A bad
  // line further on is logged with its number at once, and the replay stops before it.
  static std::unique_ptr<InputReplay> Open(const std::string& path);
  static std::unique_ptr<InputReplay> FromText(std::string_view text, const std::string& name);

  const RecordingHeader& header() const { return recording_.header; }

  // Moves on to the next frame. Returns its step: the last "dt" line at or before it (none before the first,
  // so the engine's own step is used until then).
  std::optional<float> BeginFrame();
  // Hands this frame's events to dispatch in file order. Controllers connect here directly, and fingers
  // are turned from the file's pixels into fractions of the current screen.
  void PlayFrame(const std::function<void(const SDL_Event&)>& dispatch);
  bool over() const { return next_ >= recording_.lines.size(); }  // every line has been played
  bool brokenOff() const { return !recording_.error.empty(); }     // a bad line ended the lines early

 private:
  explicit InputReplay(ParsedRecording recording) : recording_(std::move(recording)) {}

  ParsedRecording recording_;
  size_t next_ = 0;  // the first line not yet played
  int frame_ = 0;
  std::optional<float> step_;
};

}  // namespace qb::platform
