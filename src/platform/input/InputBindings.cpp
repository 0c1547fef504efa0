// InputBindings.cpp -- parses "name source source ..." lines into named-axis bindings.
#include "platform/input/InputBindings.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "wire/Text.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Log.h"

namespace qb::platform::axes {
namespace {

// Turns lines of text into named axes, each with its sources and a dead zone. ParseBindings splits
// a line into tokens and passes each one after the name to ParseDeadZone or ParseSource, which
// only report success or failure. The warnings, with their line numbers, are logged by
// ParseBindings itself. Nothing is kept between calls, so parsing a text leaves the bindings in
// use untouched.
constexpr std::string_view kDefaultText = R"(Horizontal  axis:leftx  button:dpright -button:dpleft  key:right -key:left
Vertical   -axis:lefty  button:dpup -button:dpdown     key:up -key:down
Joy3        axis:rightx
Joy4       -axis:righty
Joy5       -button:dpright button:dpleft
Joy6        button:dpup -button:dpdown
Joy7        axis:lefttrigger  deadzone=0.1
Joy8        axis:righttrigger deadzone=0.1
Fire1   button:a  key:return key:keypadenter
Fire2   button:b
Fire3   button:x
Jump    button:y
Fire4   button:rightshoulder
Fire5   button:leftshoulder
Fire6   axis:righttrigger+
Fire7   axis:lefttrigger+
Fire8   button:rightstick button:leftstick
Submit  button:a button:start  key:return key:keypadenter
Cancel  button:b button:back   key:escape
)";

// Highest button id that still maps into the JoystickButton0..JoystickButtonLast key range.
constexpr int kLastButtonWithKey =
    static_cast<int>(KeyCode::JoystickButtonLast) - static_cast<int>(KeyCode::JoystickButton0);

void Warn(int lineNo, const std::string& what) {
  Log::Warning("INPUT: axes line " + std::to_string(lineNo) + ": " + what);
}

// Parses "[-]kind:id[+|-]" into a source; false when kind or id is unknown.
bool ParseSource(std::string_view token, Source& out) {
  // Clears whatever the caller passed in. After a false return the source may be half filled and
  // must be dropped.
  out = Source{};
  if (token.starts_with('-')) {
    out.invert = true;
    token.remove_prefix(1);
  }
  size_t colon = token.find(':');
  // Also refuses an empty id such as "axis:", so id.back() below has a character to read.
  if (colon == std::string_view::npos || colon + 1 >= token.size()) return false;
  std::string_view kind = token.substr(0, colon);
  std::string id(token.substr(colon + 1));
  if (kind == "axis") {
    if (id.back() == '+' || id.back() == '-') {
      // A leading minus negates, a trailing sign picks a half: "-axis:lefty" gives invert,
      // "axis:righttrigger+" gives half = 1. The sign has to come off before SDL looks the name
      // up.
      out.half = id.back() == '+' ? 1 : -1;
      id.pop_back();
    }
    out.kind = SourceKind::Axis;
    out.id = SDL_GameControllerGetAxisFromString(id.c_str());
    return out.id != SDL_CONTROLLER_AXIS_INVALID;
  }
  if (kind == "button") {
    out.kind = SourceKind::Button;
    out.id = SDL_GameControllerGetButtonFromString(id.c_str());
    return out.id != SDL_CONTROLLER_BUTTON_INVALID;
  }
  if (kind == "key") {
    out.kind = SourceKind::Key;
    out.id = static_cast<int>(KeyCodeFromName(id));
    // Key number 0 counts as an unknown name.
    return out.id != 0;
  }
  return false;
}

bool ParseDeadZone(std::string_view token, float& out) {
  token.remove_prefix(std::string_view("deadzone=").size());
  const std::optional<float> v = wire::ReadFloat(token);
  // A zone of 1 would leave no range to rescale. On failure out is not written, so the axis keeps
  // the zone it had, 0.2 by default.
  if (!v || *v < 0 || *v >= 1) return false;
  out = *v;
  return true;
}

}  // namespace

Bindings ParseBindings(std::string_view text) {
  Bindings result;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
    // Cutting the comment first makes a comment-only line look blank; it is skipped below but
    // still counted in lineNo.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream tokens(line);
    NamedAxis axis;
    if (!(tokens >> axis.name)) continue;
    for (std::string token; tokens >> token;) {
      Source s;
      if (token.starts_with("deadzone=")) {
        if (!ParseDeadZone(token, axis.deadZone)) Warn(lineNo, "bad dead zone '" + token + "'");
      } else if (ParseSource(token, s)) {
        // Buttons read through their key number; SDL names a few more buttons than that range holds.
        if (s.kind == SourceKind::Button && s.id > kLastButtonWithKey)
          Warn(lineNo, "button '" + token + "' has no key number and cannot be read");
        else
          axis.sources.push_back(s);
      } else {
        Warn(lineNo, "unknown source '" + token + "'");
      }
    }
    auto same = [&](const NamedAxis& a) { return a.name == axis.name; };
    // Checked after the tokens, so a repeated name can also log warnings about its sources. A name
    // whose sources were all refused is still stored and blocks later lines.
    if (std::any_of(result.axes.begin(), result.axes.end(), same)) {
      Warn(lineNo, "'" + axis.name + "' is bound already");
      continue;
    }
    result.axes.push_back(std::move(axis));
  }
  return result;
}

std::string_view DefaultBindingsText() { return kDefaultText; }

}  // namespace qb::platform::axes
