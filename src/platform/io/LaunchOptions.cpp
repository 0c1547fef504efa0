// LaunchOptions.cpp -- the flag table and its parser.
#include "platform/io/LaunchOptions.h"

#include <cstdlib>
#include <functional>

#include "platform/io/AppSettings.h"
#include "platform/scene/StaticState.h"
#include "wire/Text.h"

namespace qb::platform {
namespace {

LaunchOptions g_current;
[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g_current = LaunchOptions{}; });

// Accepts 0 to 1,000,000,000 and leaves out untouched on failure.
bool ParseInt(const std::string& text, int& out) {
  const std::optional<int> value = wire::ReadInteger<int>(text, wire::kLeadingSpaceAndSign);
  if (!value || *value < 0 || *value > 1'000'000'000) return false;
  out = *value;
  return true;
}

// Parses into a local first, so that a refused 0 does not overwrite the caller's value.
bool ParsePositive(const std::string& text, int& out) {
  int value = 0;
  if (!ParseInt(text, value) || value < 1) return false;
  out = value;
  return true;
}

// Each side 1 to kMaxScreenSide: the headless surface is allocated whole, so a huge size is refused up front.
bool ParseSize(const std::string& text, int& w, int& h) {
  // The text is cut at the first lower-case 'x': "640x480" gives "640" and "480", while "640X480"
  // has no cut and is refused.
  const auto x = text.find('x');
  int width = 0, height = 0;
  if (x == std::string::npos || !ParsePositive(text.substr(0, x), width) || !ParsePositive(text.substr(x + 1), height))
    return false;
  // Both sides are checked before either is stored, so a refused size such as 640x5000 leaves the
  // old width and height together.
  if (width > kMaxScreenSide || height > kMaxScreenSide) return false;
  w = width;
  h = height;
  return true;
}

// Takes the full unsigned 64-bit range, without the upper bound ParseInt sets, and fills the
// optional only on success. A seed of 0 therefore still counts as given.
bool ParseSeed(const std::string& text, std::optional<uint64_t>& out) {
  const std::optional<uint64_t> value = wire::ReadInteger<uint64_t>(text);
  if (!value) return false;
  out = value;
  return true;
}

bool ParseSeconds(const std::string& text, float& out) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // A character left at end means trailing text, so "0.5s" is refused. The test is written !(value
  // > 0) rather than value <= 0 because it must also refuse NaN, for which both comparisons are
  // false. The accepted range is above 0 up to and including 1.
  if (text.empty() || *end || !(value > 0) || value > 1) return false;
  out = value;
  return true;
}

// One row of the table that both the parser and the help text read. A non-null argument makes the
// parser take the next word as the value, and is also the placeholder shown in the help and in
// error messages.
struct Flag {
  const char* name;
  const char* argument;  // null for a switch
  const char* help;
  std::function<bool(LaunchOptions&, const std::string&)> apply;  // false: bad value
};

// Built once, on the first call; the help lists the rows in this order. The rows written as "field
// = v, !v.empty()" store first and then judge, so an empty value is reported as bad although the
// field has already been overwritten.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--headless", nullptr, "render offscreen with the software renderer; no window, no sound",
       [](LaunchOptions& o, const std::string&) { return o.engine.headless = true; }},
      {"--frames", "N", "stop after N frames (N at least 1)",
       [](LaunchOptions& o, const std::string& v) { return ParsePositive(v, o.engine.frames); }},
      {"--screenshot", "PATH", "write the last frame as PNG to PATH",
       [](LaunchOptions& o, const std::string& v) { return o.engine.screenshotPath = v, !v.empty(); }},
      {"--gui-texts", "PATH", "write the last frame's label and button texts to PATH, one a line",
       [](LaunchOptions& o, const std::string& v) { return o.engine.guiTextsPath = v, !v.empty(); }},
      {"--size", "WxH", "window (screen) size in pixels, each side 1 to 4096, default 1280x720",
       [](LaunchOptions& o, const std::string& v) { return ParseSize(v, o.engine.width, o.engine.height); }},
      {"--device", "tv|pc|touch", "device class for this run (overrides the configuration): what the player holds, which decides the controls and layout",
       [](LaunchOptions& o, const std::string& v) {
         // The comma expression runs only after one of the three names matched, so a bad value
         // leaves device as it was; its ", true" turns the assignment into the answer.
         return (v == "tv" || v == "pc" || v == "touch") && (o.device = v, true);
       }},
      {"--platform", "KIND", "behave as linux, android, ios, windows, macos, windows-editor, macos-editor or other: the system the app acts as, which decides links, player services and local configuration",
       [](LaunchOptions& o, const std::string& v) {
         // platform has a default of its own, so platformGiven is what tells a kind that was asked
         // for from that default. It is set only once the name has been accepted.
         return Device::ParsePlatformKind(v, o.platform) && (o.platformGiven = true);
       }},
      {"--data-dir", "DIR", "the writable data folder",
       [](LaunchOptions& o, const std::string& v) { return o.dataDir = v, !v.empty(); }},
      {"--library", "PATH", "the game library to load",
       [](LaunchOptions& o, const std::string& v) { return o.libraryPath = v, !v.empty(); }},
      {"--scene", "NAME", "the first scene",
       [](LaunchOptions& o, const std::string& v) { return o.engine.startScene = v, !v.empty(); }},
      {"--play", "SKU", "play the game with this SKU at once (developers and testers)",
       [](LaunchOptions& o, const std::string& v) { return o.playSku = v, !v.empty(); }},
      {"--controller-mappings", "FILE", "extra game controller mappings (SDL's controller database format)",
       [](LaunchOptions& o, const std::string& v) { return o.engine.controllerMappings = v, !v.empty(); }},
      {"--set", "Name=value", "a setting for this run (repeatable; see settings below)",
       [](LaunchOptions& o, const std::string& v) { return o.settings.push_back(v), true; }},
      {"--fixed-dt", "S", "headless frame time in seconds, default 1/60",
       [](LaunchOptions& o, const std::string& v) { return ParseSeconds(v, o.engine.fixedDt); }},
      {"--record", "FILE", "write this run's input events and frame times to FILE",
       [](LaunchOptions& o, const std::string& v) { return o.recordPath = v, !v.empty(); }},
      {"--verify-run", "FILE", "replay the run journal FILE with the game library alone and print what the run came to",
       [](LaunchOptions& o, const std::string& v) { return o.verifyRunPath = v, !v.empty(); }},
      {"--replay", "FILE", "feed FILE's recorded input instead of the devices; its header sets how the run starts",
       [](LaunchOptions& o, const std::string& v) { return o.replayPath = v, !v.empty(); }},
      {"--seed", "N", "seed the shell's random numbers and GUIDs (default: a fresh seed, kept in recordings)",
       [](LaunchOptions& o, const std::string& v) { return ParseSeed(v, o.seed); }},
      {"--help", nullptr, "print this text", [](LaunchOptions& o, const std::string&) { return o.help = true; }},
  };
  return flags;
}

}  // namespace

LaunchOptions& LaunchOptions::Current() { return g_current; }

// Flags take effect one by one, left to right. On failure out keeps what the earlier flags set, so
// a caller should not use it as if nothing had been parsed. A repeated flag overwrites its earlier
// value, except --set, which adds to the list. --help does not end the parsing: an unknown option
// after it still fails.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const Flag* flag = nullptr;
    // The whole word must equal the name, so "--size=640x480" is an unknown option; the value has
    // to be the next word.
    for (const auto& f : Flags())
      if (args[i] == f.name) flag = &f;
    if (!flag) {
      error = "unknown option '" + args[i] + "'";
      return false;
    }
    std::string value;
    if (flag->argument) {
      if (i + 1 >= args.size()) {
        error = std::string("option ") + flag->name + " needs " + flag->argument;
        return false;
      }
      // The next word is taken whatever it looks like: "--scene --help" makes "--help" the scene
      // name. Advancing i here keeps the loop from reading the value as a flag.
      value = args[++i];
    }
    if (!flag->apply(out, value)) {
      // The message appends the flag's argument, which is null for a switch, so a switch's apply
      // must return true and never get here. The present switches do, as they return the true they
      // assign.
      error = std::string("bad value '") + value + "' for " + flag->name + " (expected " + flag->argument + ")";
      return false;
    }
  }
  return true;
}

std::string LaunchUsage() {
  std::string text = "usage: quillbox [options]\n";
  for (const auto& f : Flags()) {
    std::string left = std::string("  ") + f.name + (f.argument ? std::string(" ") + f.argument : "");
    // Pads the left column to 30 characters, but to at least one space after the text: "  --size
    // WxH" is 12 long and grows to 30, while a text of 35 would grow to 36 and push its help to
    // the right instead of being cut.
    left.resize(std::max<size_t>(left.size() + 1, 30), ' ');
    text += left + f.help + "\n";
  }
  return text + "\n" + AppSettings::Usage();
}

}  // namespace qb::platform
