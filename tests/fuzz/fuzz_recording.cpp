// fuzz_recording.cpp -- the recorded-input reader over any file: what it takes must start a run within --size's
// bounds, type only terminated UTF-8 text, and write back as lines it reads again.
// Input: the file's bytes (see corpus/recording for real recordings).
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "FuzzSupport.h"
#include "wire/Text.h"
#include "platform/device/Screen.h"
#include "platform/input/InputRecording.h"

namespace {

using namespace qb::platform;

bool IsScreenSize(int w, int h) { return w >= 1 && w <= kMaxScreenSide && h >= 1 && h <= kMaxScreenSide; }

void CheckEvent(const RecordedLine& line) {
  const SDL_Event& e = line.event;
  if (e.type == SDL_TEXTINPUT) {
    const size_t n = strnlen(e.text.text, sizeof e.text.text);
    if (n == 0 || n == sizeof e.text.text || !qb::wire::IsWellFormedUtf8(std::string_view(e.text.text, n))) abort();
  }
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
      !IsScreenSize(e.window.data1, e.window.data2))
    abort();
  // What the recorder would write for it reads back as the same kind of event.
  const std::string written = FormatEvent(line.frame, e);
  if (written.empty()) return;
  const ParsedRecording again = ParseRecording("quillbox-input 1\n" + written);
  if (!again.error.empty() || again.lines.empty() || again.lines[0].event.type != e.type) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qb::fuzz::StartInput();
  const std::string path = qb::fuzz::ScratchFolder() + "/recording.txt";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::unique_ptr<InputReplay> replay = InputReplay::Open(path);
  if (!replay) return 0;
  const RecordingHeader& header = replay->header();
  if (header.width != 0 && !IsScreenSize(header.width, header.height)) abort();
  const ParsedRecording parsed = ParseRecording(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const RecordedLine& line : parsed.lines)
    if (line.kind == RecordedLine::Kind::Event) CheckEvent(line);
  return 0;
}
