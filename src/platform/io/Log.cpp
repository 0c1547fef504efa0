// Log.cpp -- the one log sink: stderr, the log file with its folding of repeats and its rotation, and the
// test capture stack.
#include "platform/io/Log.h"

#include <cstdio>
#include <string>

namespace qb::platform::Log {
namespace {

// The file and its bounds; set by OpenFile, cleared by CloseFile.
struct LogFile {
  FILE* file = nullptr;
  std::string path;
  long bytes = 0;     // in the current file, so it rotates at maxBytes
  long maxBytes = 0;
};

// The last line written, and how often it came again since; set and cleared by Write and CloseFile.
struct Repeat {
  LogLevel level = LogLevel::Info;
  std::string text;
  long count = 0;
  bool any = false;   // a line was written
};

LogFile g_log;
Repeat g_repeat;
Capture* g_capture = nullptr;  // innermost active capture

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
  }
  return "";
}

// The current file becomes path + ".1" (replacing the one before) and a new file starts.
void Rotate() {
  std::fclose(g_log.file);
  std::rename(g_log.path.c_str(), (g_log.path + ".1").c_str());
  g_log.file = std::fopen(g_log.path.c_str(), "a");
  g_log.bytes = 0;
}

void Emit(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (!g_log.file) return;
  const int n = std::fprintf(g_log.file, "%s: %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  std::fflush(g_log.file);
  if (n > 0) g_log.bytes += n;
  if (g_log.bytes >= g_log.maxBytes) Rotate();
}

void EmitRepeatCount() {
  if (g_repeat.count > 0)
    Emit(g_repeat.level, "LOG: the line above was repeated " + std::to_string(g_repeat.count) + " more times");
  g_repeat.count = 0;
}

}  // namespace

void Write(LogLevel level, std::string_view text) {
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(text)});
    return;
  }
  if (g_repeat.any && level == g_repeat.level && text == g_repeat.text) {
    ++g_repeat.count;
    return;
  }
  EmitRepeatCount();
  Emit(level, text);
  g_repeat.level = level;
  g_repeat.text = text;
  g_repeat.any = true;
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void OpenFile(const std::string& path, long maxBytes) {
  CloseFile();
  g_log.file = std::fopen(path.c_str(), "a");
  if (!g_log.file) {
    Warning("LOG: Failed to open '" + path + "'");
    return;
  }
  g_log.path = path;
  g_log.maxBytes = maxBytes;
  std::fseek(g_log.file, 0, SEEK_END);
  g_log.bytes = std::ftell(g_log.file);
  if (g_log.bytes >= maxBytes) Rotate();
}

void CloseFile() {
  EmitRepeatCount();
  if (g_log.file) std::fclose(g_log.file);
  g_log = LogFile{};
  g_repeat = Repeat{};
}

Capture::Capture() : outer_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = outer_; }

bool Capture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int Capture::Count(std::string_view fragment) const {
  int n = 0;
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace qb::platform::Log
