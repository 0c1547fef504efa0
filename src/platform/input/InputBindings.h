// InputBindings.h -- the named-axis bindings as data, and the reader of their text form (resource
// "Input/axes.txt"). Input evaluates them each frame; tools may parse a file to check it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qb::platform::axes {

enum class SourceKind { Axis, Button, Key };

// One physical control feeding a name: a controller axis (SDL_GameControllerAxis), a controller button
// (SDL_GameControllerButton) or a key (KeyCode).
struct Source {
  SourceKind kind = SourceKind::Key;
  int id = 0;
  int half = 0;         // axes only: +1 keeps the positive half, -1 the negative half, 0 both
  bool invert = false;  // feeds the negated value
};

struct NamedAxis {
  std::string name;
  std::vector<Source> sources;
  float deadZone = 0.2f;  // |value| at or below this reads 0; beyond it the rest is rescaled to 0..1
};

struct Bindings {
  std::vector<NamedAxis> axes;  // file order; a name given twice keeps its first line
};

// Reads the text form; each bad token or line logs one "INPUT:" warning naming the line and is skipped.
Bindings ParseBindings(std::string_view text);

// The bindings shipped in the code, for when the resource is missing: the same as resources/Input/axes.txt.
std::string_view DefaultBindingsText();

}  // namespace qb::platform::axes
