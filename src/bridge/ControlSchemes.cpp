// ControlSchemes.cpp -- the scheme table, its ordinal sort and the look-ups by name and number.
#include "bridge/ControlSchemes.h"

#include <algorithm>
#include <array>

#include "platform/device/Screen.h"

namespace qb {

namespace {

// Written by layout family; the catalogue's order (and so every scheme's number) comes from the sort.
constexpr ControlScheme kSchemes[] = {
    {"legacy", "LRUD21"},      {"none", ""},
    {"dpad2", "LR"},           {"dpad2+1", "LR1"},          {"dpad2+2", "LR21"},
    {"dpad4", "LRUD"},         {"dpad4+1", "LRUD1"},        {"dpad4+2", "LRUD21"},   {"dpad4big+2", "LRUD21"},
    {"dpad8", "LRUD"},         {"dpad8+1", "LRUD1"},        {"dpad8+2", "LRUD21"},   {"dpad8big+2", "LRUD21"},
    {"keypad", "UDLR"},        {"keypad+1", "UDLR1"},       {"keypad+2", "LRUD21"},  {"keypadbig+2", "LRUD21"},
    {"lr", "LR"},              {"lr1", "LR1"},              {"lr21", "LR21"},        {"versus3", "LR1"},
    {"edge2", "L1"},           {"edge2+du", "LDU1"},        {"edge2+ud", "LUD1"},
    {"udonly", "UD"},          {"horizud", "UD"},           {"f12vert", "12"},
    {"absfull", "LR1"},        {"abshalf", "LR1"},          {"arcfull", "LR1"},      {"archalf", "LR1"},
    {"strk-lr", "LR"},         {"strk-lr+1", "LR1"},        {"strk-lr+2", "LR12"},
    {"lunar1", "LRUD2a"},      {"lunar2", "LR2a"},          {"analog+2", "LRUD2axy"},
    {"v-analog", "LRUDaxy"},   {"vab8+1", "LRUD1"},         {"vab8+2", "LRUD21"},    {"vab8fullwidth", "UDLR"},
    {"tank1", "LRUD12"},
};
// Sizes the sorted array and bounds GetScheme. A row added above takes its sorted place and raises
// the number of every scheme that sorts after it.
constexpr size_t kSchemeCount = std::size(kSchemes);

// name → its tall-screen form.
constexpr std::pair<std::string_view, std::string_view> kTallScreenRemaps[] = {
    {"keypad+2", "keypadbig+2"}, {"dpad4+2", "dpad4big+2"}, {"dpad4+1", "dpad4big+2"},
    {"dpad8+1", "dpad8big+2"},   {"dpad8+2", "dpad8big+2"},
};
// Height over width, so landscape and square screens never reach it.
constexpr float kTallScreenAspect = 1.35f;

// Folds ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The table is sorted once, inside the static's initialiser, and never changes afterwards, so the
// pointers and spans handed out from it stay valid.
const std::array<ControlScheme, kSchemeCount>& Sorted() {
  static const std::array<ControlScheme, kSchemeCount> sorted = [] {
    std::array<ControlScheme, kSchemeCount> table;
    std::copy(std::begin(kSchemes), std::end(kSchemes), table.begin());
    // std::sort may reorder equal elements, but no two names are equal, so the numbering comes out
    // the same in every run.
    std::sort(table.begin(), table.end(), [](const ControlScheme& a, const ControlScheme& b) {
      return ControlSchemes::CompareNames(a.name, b.name) < 0;
    });
    return table;
  }();
  return sorted;
}

}  // namespace

// Tests each letter separately: "LRUD21" supports "1L", while "LR1" fails "LRU" for want of "U".
bool ControlScheme::FullySupports(std::string_view requirements) const {
  return std::all_of(requirements.begin(), requirements.end(),
                     [this](char letter) { return keys.find(letter) != std::string_view::npos; });
}

std::span<const ControlScheme> ControlSchemes::allschemes() { return Sorted(); }

int ControlSchemes::Count() { return static_cast<int>(kSchemeCount); }

int ControlSchemes::CompareNames(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Reached when the shared length matches: "dpad4" against "dpad4+1" gives -1. "dpad4+2" against
  // "dpad4big+2" is settled earlier, where "+" (43) is below "b" (98).
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int ControlSchemes::FindControlScheme(std::string_view scheme) {
  const std::string wanted = Lower(scheme.empty() ? ControlScheme::DefaultControlScheme : scheme);
  const auto& table = Sorted();
  for (size_t i = 0; i < table.size(); ++i)
    if (Lower(table[i].name) == wanted) return static_cast<int>(i);
  // 0 is also the number of "absfull", the first name in sorted order, so the result alone does
  // not tell an unknown name from that scheme.
  return 0;
}

const ControlScheme* ControlSchemes::GetScheme(int which) {
  // Must come before the cast to size_t, which would turn a negative number into a huge index.
  if (which < 0 || which >= Count()) return nullptr;
  return &Sorted()[static_cast<size_t>(which)];
}

std::string ControlSchemes::GetName(int which) {
  const ControlScheme* scheme = GetScheme(which);
  return scheme ? Lower(scheme->name) : std::string();
}

// Empty controls give true for a valid number but still false for one out of range.
bool ControlSchemes::SchemeFullySupports(int which, std::string_view controls) {
  const ControlScheme* scheme = GetScheme(which);
  return scheme && scheme->FullySupports(controls);
}

std::string ControlSchemes::CheckForTallScreenRemaps(const std::string& name) {
  const float w = static_cast<float>(platform::Screen::width());
  const float h = static_cast<float>(platform::Screen::height());
  // A 1080 x 1920 screen passes, as 1080 * 1.35 = 1458 is below 1920; 1200 x 1600 does not, as
  // 1620 exceeds 1600.
  if (!(w * kTallScreenAspect < h)) return name;
  // Names match with exact case here, unlike in FindControlScheme. Each replacement provides at
  // least the letters of the scheme it replaces: "dpad4+1" (LRUD1) becomes "dpad4big+2" (LRUD21).
  for (const auto& [from, to] : kTallScreenRemaps)
    if (name == from) return std::string(to);
  return name;
}

}  // namespace qb
