// GuiQuery.h -- questions about the last GUI pass of a harnessed engine: which labels and buttons were
// drawn, where, and pressing a button by its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Gui.h"
#include "support/Harness.h"

namespace qb::testing {

// The first item of the last pass with exactly this text; its screen rectangle is item->rect.
std::optional<platform::GuiItem> FindLabel(Harness& h, std::string_view text);
std::optional<platform::GuiItem> FindButton(Harness& h, std::string_view text);
// Every label and button text of the last pass, in call order.
std::vector<std::string> GuiTexts(Harness& h);
// Whether some label or button text of the last pass contains fragment.
bool GuiShows(Harness& h, std::string_view fragment);
// The texture items of the last pass whose texture's name starts with prefix, in call order.
std::vector<platform::GuiItem> TexturesNamed(std::string_view prefix);

// Clicks (or, on a touch platform, taps) the centre of the button with this text: press, step, release,
// step. A text-less button with a label drawn over it is found through the label. False when neither is
// in the last pass; nothing is injected then.
bool TapButton(Harness& h, std::string_view text);
// TapButton and `frames` frames more: one for the pass to show what the press changed, two when the press also
// loads a scene.
bool TapButtonAndLook(Harness& h, std::string_view text, int frames = 1);

}  // namespace qb::testing
