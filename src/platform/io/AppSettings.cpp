// AppSettings.cpp -- the settings table, its current values and the three layers that change them.
#include "platform/io/AppSettings.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "wire/Text.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform::AppSettings {
namespace {

// Keeps the current text of each named setting in one map, g_values, and changes it through one
// gate. Values copies the defaults from the Definitions table into the map on first use. Load
// passes the conf file's lines and the --set flags through ApplyAssignment and hands the
// environment straight to Set, which looks the name up in the table before it stores. Later stores
// overwrite earlier ones, so the order of the steps in Load is what gives each source its
// precedence.
constexpr const char* kLocalServer = "http://127.0.0.1:8470/";
constexpr std::string_view kEnvironmentPrefix = "QUILLBOX_";

std::map<std::string, std::string> g_values;  // name -> value; empty until the first read or write

const Definition* Find(const std::string& name) {
  for (const Definition& d : Definitions())
    if (name == d.name) return &d;
  return nullptr;
}

std::map<std::string, std::string>& Values() {
  // An empty map means "not filled yet", so the static reset only clears it and the next access
  // brings the defaults back. Set must come through here too: a direct store into g_values would
  // leave the other defaults out.
  if (g_values.empty())
    for (const Definition& d : Definitions()) g_values[d.name] = d.defaultValue;
  return g_values;
}

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g_values.clear(); });

}  // namespace

const std::vector<Definition>& Definitions() {
  static const std::vector<Definition> definitions = {
      {"ContentBaseURL", kLocalServer, "content server: messages, promotions, configuration, credits", true},
      {"ScoreServerBaseURL", kLocalServer, "global score server", true},
      {"EventLogURL", kLocalServer, "event logging server", true},
      {"WebsiteURL", "https://quillbox.example/", "the maker's website (promotions' default link)", false},
      {"FacebookPageURL", "https://quillbox.example/facebook", "the maker's Facebook page", false},
      {"TwitterPageURL", "https://quillbox.example/twitter", "the maker's Twitter page", false},
      {"AppStoreDeveloperURL", "https://quillbox.example/appstore", "the maker's App Store page", false},
      {"PlayStoreDeveloperURL", "https://quillbox.example/playstore", "the maker's Play Store page", false},
  };
  return definitions;
}

std::string Get(const std::string& name) {
  const auto& values = Values();
  const auto it = values.find(name);
  return it == values.end() ? std::string() : it->second;
}

bool Set(const std::string& name, const std::string& value, const std::string& source) {
  const Definition* d = Find(name);
  if (!d) {
    Log::Warning("SETTINGS: " + Log::Printable(source) + ": no setting is named '" + Log::Printable(name) + "'; ignored");
    return false;
  }
  Values()[name] = d->isBaseAddress && !value.ends_with('/') ? value + "/" : value;
  return true;
}

void ApplyAssignment(const std::string& assignment, const std::string& source) {
  // Only the first "=" splits, so "WebsiteURL=a?b=c" sets WebsiteURL to "a?b=c".
  const auto equals = assignment.find('=');
  const std::string name = equals == std::string::npos ? std::string() : wire::Trim(assignment.substr(0, equals));
  if (name.empty()) {
    Log::Warning("SETTINGS: " + Log::Printable(source) + ": '" + Log::Printable(assignment) +
                 "' is not Name = value; ignored");
    return;
  }
  Set(name, wire::Trim(assignment.substr(equals + 1)), source);
}

namespace {

// One file's lines: "Name = value" each, "#" comments and blank lines skipped.
void ApplyConfText(const std::string& text, const std::string& source) {
  size_t start = 0;
  // Blank and comment lines are counted too, so a warning gives the line's real place in the file.
  // A last line without a newline ends at text.size(), which puts start past the end and stops the
  // loop.
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = wire::Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.starts_with('#')) continue;
    ApplyAssignment(line, source + " line " + std::to_string(number));
  }
}

}  // namespace

void Load(const std::vector<std::string>& environment, const std::vector<std::string>& assignments) {
  std::string text;
  if (DataFolder::ReadAllText(kConfFileName, text)) ApplyConfText(text, kConfFileName);
  for (const std::string& variable : environment) {
    if (!variable.starts_with(kEnvironmentPrefix)) continue;
    const auto equals = variable.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = variable.substr(0, equals);
    // In "QUILLBOX_WebsiteURL=x" the "=" is at 19 and the prefix is 9 long, which leaves
    // "WebsiteURL". The value is taken as it stands, untrimmed, unlike in the file and the flags.
    Set(name.substr(kEnvironmentPrefix.size()), variable.substr(equals + 1),
        "environment " + name);
  }
  for (const std::string& assignment : assignments) ApplyAssignment(assignment, "--set");
}

std::string Usage() {
  std::string text = "settings (quillbox.conf in the data folder as Name = value, then QUILLBOX_Name in the\n"
                     "environment, then --set Name=value; the later wins):\n";
  for (const Definition& d : Definitions()) {
    std::string left = std::string("  ") + d.name;
    // Pads the name to column 30, where the help text starts; a longer name still gets one space
    // after it.
    left.resize(std::max<size_t>(left.size() + 1, 30), ' ');
    text += left + d.help + "\n" + std::string(30, ' ') + "default " + d.defaultValue + "\n";
  }
  return text;
}

}  // namespace qb::platform::AppSettings
