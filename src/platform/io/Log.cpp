// Log.cpp -- the one log sink: stderr, the log file with its folding of repeats and its rotation, and the
// test capture stack.
#include "platform/io/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "platform/io/DataFolder.h"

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
// Set by a test binary's main for the whole run, so the static state reset leaves it alone.
StderrSink g_stderrSink;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
  }
  return "";
}

// Opens path for appending, but only as a regular file: no link is followed and the open never blocks (a FIFO
// with no reader would hold the app for ever). Anything else under the name is moved aside once and a fresh
// file started; notes says what was moved. Null when no file could be opened.
FILE* OpenRegular(const std::string& path, std::vector<std::string>& notes) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      ::fcntl(fd, F_SETFL, O_APPEND);
      if (FILE* file = ::fdopen(fd, "a")) return file;
    }
    if (fd >= 0) ::close(fd);
    const std::string what = DataFolder::NotRegularFile(path);
    if (what.empty()) return nullptr;
    const std::string kept = DataFolder::MoveAside(path);
    if (kept.empty()) return nullptr;
    notes.push_back("LOG: '" + Printable(path) + "' " + what + "; kept as '" + Printable(kept) + "', starting a fresh log");
  }
  return nullptr;
}

// The current file becomes path + ".1" (replacing the one before) and a new file starts. Something that is not
// a file in the way of the rename is moved aside; if the rename still fails, the current file is emptied, as
// a log that can no longer rotate must not grow without bound.
void Rotate(std::vector<std::string>& notes) {
  std::fclose(g_log.file);
  g_log.file = nullptr;
  const std::string previous = g_log.path + ".1";
  bool rotated = std::rename(g_log.path.c_str(), previous.c_str()) == 0;
  const std::string what = rotated ? std::string() : DataFolder::NotRegularFile(previous);
  if (!what.empty()) {
    const std::string kept = DataFolder::MoveAside(previous);
    if (!kept.empty()) {
      notes.push_back("LOG: '" + Printable(previous) + "' " + what + "; kept as '" + Printable(kept) + "'");
      rotated = std::rename(g_log.path.c_str(), previous.c_str()) == 0;
    }
  }
  if (!rotated) {
    const int err = errno;
    if (::truncate(g_log.path.c_str(), 0) == 0)
      notes.push_back("LOG: could not rotate '" + Printable(g_log.path) + "' (" + std::strerror(err) +
                      "); it starts afresh");
  }
  g_log.file = OpenRegular(g_log.path, notes);
  g_log.bytes = 0;
}

void Emit(LogLevel level, std::string_view text) {
  if (g_stderrSink)
    g_stderrSink(std::string(Prefix(level)) + ": " + std::string(text));
  else
    std::fprintf(stderr, "%s: %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (!g_log.file) return;
  const int n = std::fprintf(g_log.file, "%s: %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  std::fflush(g_log.file);
  if (n > 0) g_log.bytes += n;
  if (g_log.bytes < g_log.maxBytes) return;
  std::vector<std::string> notes;
  Rotate(notes);
  for (const std::string& note : notes) Emit(LogLevel::Warning, note);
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
  std::vector<std::string> notes;
  g_log.file = OpenRegular(path, notes);
  if (g_log.file) {
    g_log.path = path;
    g_log.maxBytes = maxBytes;
    std::fseek(g_log.file, 0, SEEK_END);
    g_log.bytes = std::ftell(g_log.file);
    if (g_log.bytes >= maxBytes) Rotate(notes);
  }
  for (const std::string& note : notes) Warning(note);
  if (!g_log.file) Warning("LOG: Failed to open '" + Printable(path) + "'");
}

void CloseFile() {
  EmitRepeatCount();
  if (g_log.file) std::fclose(g_log.file);
  g_log = LogFile{};
  g_repeat = Repeat{};
}

StderrSink SetStderrSinkForTests(StderrSink sink) { return std::exchange(g_stderrSink, std::move(sink)); }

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
