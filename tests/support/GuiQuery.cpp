// GuiQuery.cpp -- searches Gui::LastPassItems and presses what it finds.
#include "support/GuiQuery.h"

#include "platform/input/Input.h"
#include "platform/render/Texture2D.h"
#include "support/HarnessInput.h"

namespace qb::testing {
namespace {

using platform::GuiItem;
using platform::GuiItemKind;

// Answers questions by scanning the item list that the last GUI pass left, so results describe the
// last frame stepped and not what a test has changed since. Text lookups want an exact match and
// hand back a copy of the first hit. Pressing turns such a hit into a point and passes it to the
// input helpers, which step the engine, so rectangles fetched before a press may be stale after
// it.
std::optional<GuiItem> Find(GuiItemKind kind, std::string_view text) {
  for (const GuiItem& item : platform::Gui::LastPassItems()) {
    if (item.kind == kind && item.text == text) return item;
  }
  return std::nullopt;
}

}  // namespace

std::optional<GuiItem> FindLabel(Harness&, std::string_view text) { return Find(GuiItemKind::Label, text); }
std::optional<GuiItem> FindButton(Harness&, std::string_view text) { return Find(GuiItemKind::Button, text); }

std::vector<GuiItem> TexturesNamed(std::string_view prefix) {
  std::vector<GuiItem> found;
  for (const GuiItem& item : platform::Gui::LastPassItems()) {
    // The texture pointer is tested before its name is read, since a texture item may carry none.
    if (item.kind == GuiItemKind::Texture && item.texture && item.texture->name.starts_with(prefix)) {
      found.push_back(item);
    }
  }
  return found;
}

std::vector<std::string> GuiTexts(Harness&) {
  std::vector<std::string> texts;
  for (const GuiItem& item : platform::Gui::LastPassItems()) {
    if (item.kind != GuiItemKind::Texture && !item.text.empty()) texts.push_back(item.text);
  }
  return texts;
}

bool GuiShows(Harness& h, std::string_view fragment) {
  for (const std::string& text : GuiTexts(h)) {
    if (text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool TapButton(Harness& h, std::string_view text) {
  std::optional<GuiItem> item = FindButton(h, text);
  // The fallback presses the label's own centre, so it reaches a text-less button only where the
  // label's middle lies over it.
  if (!item) item = FindLabel(h, text);
  if (!item) return false;
  // The centre of the screen bounding box is the centre of the button under any affine matrix.
  const platform::Vector2 centre = item->rect.center();
  if (platform::Input::mouseIsFinger()) {
    TapAtGui(h, centre);
  } else {
    ClickAtGui(h, centre);
  }
  return true;
}

bool TapButtonAndLook(Harness& h, std::string_view text, int frames) {
  const bool found = TapButton(h, text);
  // Steps even when nothing was found: with frames = 1 a hit costs three frames in all, a miss
  // one.
  h.Step(frames);
  return found;
}

}  // namespace qb::testing
