// Log.cpp -- the one log sink: stderr, the log file, and the test capture stack.
#include "platform/io/Log.h"

#include <cstdio>

namespace qb::platform::Log {
namespace {

FILE* g_file = nullptr;        // set by OpenFile, cleared by CloseFile
Capture* g_capture = nullptr;  // innermost active capture

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
  }
  return "";
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Write(LogLevel level, std::string_view text) {
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(text)});
    return;
  }
  std::fprintf(stderr, "%s: %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  if (g_file) {
    std::fprintf(g_file, "%s: %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    std::fflush(g_file);
  }
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void OpenFile(const std::string& path) {
  CloseFile();
  g_file = std::fopen(path.c_str(), "a");
  if (!g_file) Warning("LOG: Failed to open '" + path + "'");
}

void CloseFile() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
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
