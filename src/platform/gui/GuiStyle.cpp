// GuiStyle.cpp -- reads the GUI skin text and keeps the base skin.
#include "platform/gui/GuiStyle.h"

#include <array>
#include <sstream>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

std::unique_ptr<GuiSkin> g_base;  // made by Base on first use, dropped by the test reset

// The reset destroys the skin Base returned by reference, so no such reference may be kept across
// it. The next call to Base parses the resource again.
[[maybe_unused]] const bool kRegistered = RegisterStaticReset([] { g_base.reset(); });

// The entries stand in the order of TextAnchor's enumerators, because ReadAnchor casts the index
// straight to the enum: "MiddleCenter" is found at 4 and becomes the enumerator with value 4.
constexpr std::array<const char*, 9> kAnchorNames = {"UpperLeft", "UpperCenter", "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft", "LowerCenter", "LowerRight"};

bool ReadAnchor(std::istream& in, TextAnchor& out) {
  std::string name;
  in >> name;
  // The match is exact, case included. Without one, out keeps its value, so the style stays at its
  // earlier alignment while Parse warns.
  for (size_t i = 0; i < kAnchorNames.size(); ++i) {
    if (name == kAnchorNames[i]) {
      out = static_cast<TextAnchor>(i);
      return true;
    }
  }
  return false;
}

bool ReadBool(std::istream& in, bool& out) {
  std::string word;
  in >> word;
  if (word != "true" && word != "false") return false;
  out = word == "true";
  return true;
}

// A picture named by the skin, or null (silently: the fallback frame covers a missing picture).
bool ReadPicture(std::istream& in, std::shared_ptr<Texture2D>& out) {
  std::string path;
  // Only a line without a path fails. A path that resolves to nothing still counts as read and
  // sets null, so Parse gives no warning for it.
  if (!(in >> path)) return false;
  out = Resources::Resolve(path, {".png"}) ? Resources::LoadTexture(path) : nullptr;
  return true;
}

bool ReadValue(GuiStyle& style, const std::string& field, std::istream& in) {
  if (field == "fontSize") return static_cast<bool>(in >> style.fontSize) && style.fontSize > 0;
  if (field == "alignment") return ReadAnchor(in, style.alignment);
  if (field == "wordWrap") return ReadBool(in, style.wordWrap);
  // One colour line serves all three states, so hover and active text cannot differ from normal
  // text through the skin.
  if (field == "textColor") {
    Color& c = style.normal.textColor;
    bool ok = static_cast<bool>(in >> c.r >> c.g >> c.b >> c.a);
    style.hover.textColor = style.active.textColor = c;
    return ok;
  }
  // The numbers come as left, right, top, bottom: "6 6 4 4" gives 6 at both sides and 4 above and
  // below. Padding uses the same order.
  if (field == "border") {
    RectOffset& b = style.border;
    return static_cast<bool>(in >> b.left >> b.right >> b.top >> b.bottom);
  }
  if (field == "padding") {
    RectOffset& p = style.padding;
    return static_cast<bool>(in >> p.left >> p.right >> p.top >> p.bottom);
  }
  if (field == "normal") return ReadPicture(in, style.normal.background);
  if (field == "hover") return ReadPicture(in, style.hover.background);
  if (field == "active") return ReadPicture(in, style.active.background);
  return false;
}

}  // namespace

GuiSkin GuiSkin::Parse(const std::string& text) {
  GuiSkin skin;
  // Set before the lines are read, so that a "button.alignment" line can still replace it.
  skin.button.alignment = TextAnchor::MiddleCenter;
  skin.button.fallback = GuiFallbackFrame::Button;
  std::istringstream lines(text);
  std::string line;
  for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
    // A "#" cuts the line wherever it stands, so paths cannot contain one, and the warning below
    // quotes only what is left.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) continue;
    bool ok = false;
    if (key == "font") {
      ok = static_cast<bool>(in >> skin.fontPath);
    } else if (size_t dot = key.find('.'); dot != std::string::npos) {
      // "button.fontSize 18" splits into owner "button" and field "fontSize", and the stream still
      // holds the 18. An unknown owner gives a null style, which ends in the warning.
      std::string owner = key.substr(0, dot);
      GuiStyle* style = owner == "label" ? &skin.label : owner == "button" ? &skin.button : nullptr;
      ok = style && ReadValue(*style, key.substr(dot + 1), in);
    }
    if (!ok) Log::Warning("GUI: skin line " + std::to_string(lineNo) + ": cannot use '" + line + "'");
  }
  // A picture makes the plain frame unnecessary; without one the button still needs a visible shape.
  skin.button.fallback = skin.button.normal.background ? GuiFallbackFrame::None : GuiFallbackFrame::Button;
  return skin;
}

const GuiSkin& GuiSkin::Base() {
  if (!g_base) {
    std::optional<std::string> text = Resources::TryReadText("GUISkins/SKINBASE");
    if (!text) Log::Warning("GUI: No resource 'GUISkins/SKINBASE'; using the built-in skin");
    // A missing resource is parsed as empty text, which yields the defaults. That result is kept
    // too, so the warning does not come back with each call.
    g_base = std::make_unique<GuiSkin>(Parse(text.value_or("")));
  }
  return *g_base;
}

}  // namespace qb::platform
