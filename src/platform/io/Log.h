// Log.h -- info, warning and error lines to stderr and to quillbox.log in the data folder.
// Every subsystem logs through here with its tag; tests capture the lines instead of letting them spam.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/Text.h"

namespace qb::platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Outside text as it may appear in a line (control characters become \xNN); the server escapes with it too.
using wire::Printable;

/*
 * Two bounds keep a game that logs every step, or a loop gone wrong, from filling the disk. A line repeated in
 * a row (same level and text) is written once; the repeats are counted and reported as one line, "LOG: the
 * line above was repeated N more times", when another line comes or the file closes. And the file rotates:
 * once it reaches maxBytes it becomes path + ".1" (replacing the one before) and a new file starts, so the log
 * takes at most twice maxBytes. A capture sees every line as it was written, unfolded.
 */
constexpr long kMaxFileBytes = 4 * 1024 * 1024;

// Opens (appending) the log file; before this call lines go to stderr only. Only a regular file is taken: a
// link, a FIFO, a folder or a device under the name (or in the way of a rotation) is moved aside as
// NAME.damaged-YYYYMMDD-HHMMSS with one line, and a fresh log starts; a rotation that still cannot rename
// empties the file instead, so the log stays bounded.
void OpenFile(const std::string& path, long maxBytes = kMaxFileBytes);
void CloseFile();  // reports a pending repeat count first

// While set, each line's copy for stderr goes to sink instead ("LEVEL: text", no line end); empty restores stderr.
// The test binaries' main holds a test's lines back with it and prints them only when that test fails. Returns
// the sink it replaces, so a test of stderr itself can put it back.
using StderrSink = std::function<void(std::string_view line)>;
StderrSink SetStderrSinkForTests(StderrSink sink);

// While a capture is active, lines go into it (and not to stderr); captures nest, the innermost wins.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;  // any line whose text contains fragment
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  Capture* outer_;
};

}  // namespace Log
}  // namespace qb::platform
