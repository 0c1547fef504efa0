// RecordingFormat.h -- the recorded-input file as text: its versioned header and one line per frame step or
// input event, both ways. InputRecording writes and reads files with it; the README describes the format.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::platform {

inline constexpr std::string_view kRecordingMagic = "quillbox-input";
inline constexpr int kRecordingVersion = 1;

// How the recorded run was started, so a replay starts the same way. A field left empty was not given;
// the replay's command line decides it.
struct RecordingHeader {
  int width = 0, height = 0;     // the screen in pixels; 0: not given
  std::string device;            // tv, pc or touch
  std::string platform;          // as --platform spells it
  std::optional<uint64_t> seed;  // the run seed of Random
  std::string scene;             // the first scene
  std::string play;              // the SKU --play started
};

// One line after the header. Finger events keep the file's pixel positions in tfinger.x and y until
// FingerNormalised turns them into SDL's screen fractions.
struct RecordedLine {
  enum class Kind { Step, Event, ControllerConnect };
  int lineNumber = 0;
  int frame = 0;                // counted from 1, the first frame of the recording
  Kind kind = Kind::Event;
  float step = 0;               // Step: seconds
  SDL_Event event{};            // Event
  int controller = 0;           // ControllerConnect: the instance id its later lines use
  std::string name;             // ControllerConnect: the controller's name
};

struct ParsedRecording {
  RecordingHeader header;           // empty unless headerRead
  bool headerRead = false;          // the version line and the header read up to the first frame line
  std::vector<RecordedLine> lines;  // in file order, up to the first bad line
  std::string error;                // empty when every line was read; else "line N: what is wrong"
};

// Reads a whole file's text. A bad header line leaves no header and no lines; a bad line after the header
// ends the lines there.
ParsedRecording ParseRecording(std::string_view text);

std::string FormatHeader(const RecordingHeader& header);  // the header lines, each ending in "\n"
std::string FormatStep(int frame, float seconds);
std::string FormatControllerConnect(int frame, int id, std::string_view name);
// The line for an event as Input takes it, with fingers already in pixels (FingerInPixels); empty for an
// event the file does not keep (one that changes nothing in the app).
std::string FormatEvent(int frame, const SDL_Event& event);

// Finger events between SDL's screen fractions and the file's pixels (x right, y down) on a screen of w x h.
// A fraction turned into pixels and back gives Input the very pixel it computed the first time; a pixel
// written by hand may come back one float step off (804 on a 1290-wide screen is 803.99994).
SDL_Event FingerInPixels(SDL_Event event, int w, int h);
SDL_Event FingerNormalised(SDL_Event event, int w, int h);

}  // namespace qb::platform
