// OurStyles.cpp -- the family table and the per-family caches.
#include "ui/OurStyles.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "ui/MR.h"

namespace qb {
namespace {

using platform::GuiStyle;
using platform::TextAnchor;

// Hands out text styles by family and notional size, building each on its first request. The
// accessors go through Lookup, which for some families first checks for a new screen size, then
// finds the cached style or has Build make it from the family's table row. The caches, the
// remembered screen size and the skin pointer live in one shared State. The enumerators index both
// the family table and the cache array, so their order must match the table's rows.
enum Family { kLJ, kULX, kURX, kRJ, kCJ, kButton, kCenterWrap, kFamilyCount };

struct FamilySpec {
  TextAnchor alignment;
  bool wordWrap;
  bool checksOrientation;
  bool fromSkinButton;  // a copy of the skin's button style, keeping its wrap
};

constexpr std::array<FamilySpec, kFamilyCount> kFamilies = {{
    {TextAnchor::MiddleLeft, false, false, false},    // LABELLJ
    {TextAnchor::UpperLeft, true, true, false},       // LABELULX
    {TextAnchor::UpperRight, true, true, false},      // LABELURX
    {TextAnchor::MiddleRight, false, true, false},    // LABELRJ
    {TextAnchor::MiddleCenter, false, true, false},   // LABELCJ
    {TextAnchor::MiddleCenter, false, true, true},    // BUTTONBASE
    {TextAnchor::MiddleCenter, true, false, false},   // CENTERWRAP
}};

using Cache = std::map<int, GuiStyle>;  // map nodes never move, so handed-out references stay put

// The style caches and the screen size they were built for. Fields say who sets and who clears them.
struct State {
  std::array<std::unique_ptr<Cache>, kFamilyCount> caches;  // made by a family's first style, dropped by
                                                            // CheckPortraitVsLandscape on a new size
  std::vector<std::unique_ptr<Cache>> retired;  // dropped caches, kept until a later frame's drop: styles handed
                                                // out this frame stay valid
  int retiredFrame = -1;                        // the frame of the last drop, set by CheckPortraitVsLandscape
  const platform::GuiSkin* SKINBASE = nullptr;  // set by the first skin-based style; the test reset drops it
  int prevWidth = 0, prevHeight = 0;            // set by CheckPortraitVsLandscape
};

State& S() {
  static State state;
  return state;
}

const bool registered = platform::RegisterStaticReset([] { S() = State{}; });

GuiStyle Build(Family family, int fontsize) {
  const FamilySpec& traits = kFamilies[family];
  GuiStyle style;
  if (traits.fromSkinButton) {
    // Lookup sets SKINBASE before it calls Build for this family, so the pointer is filled here.
    // The table's wordWrap value is not read on this path.
    style = S().SKINBASE->button;
  } else {
    style.wordWrap = traits.wordWrap;
  }
  style.alignment = traits.alignment;
  style.fontSize = OurStyles::PixelSize(fontsize);
  style.normal.textColor = platform::Color::White();
  return style;
}

const GuiStyle& Lookup(Family family, int fontsize) {
  (void)registered;
  State& s = S();
  // Must run before the cache is picked: a drop moves the cache pointers out and leaves them null,
  // and the next line then makes an empty cache.
  if (kFamilies[family].checksOrientation) OurStyles::CheckPortraitVsLandscape();
  if (!s.caches[family]) s.caches[family] = std::make_unique<Cache>();
  if (kFamilies[family].fromSkinButton && !s.SKINBASE) s.SKINBASE = &platform::GuiSkin::Base();
  Cache& cache = *s.caches[family];
  auto it = cache.find(fontsize);
  // The key is the notional size, while the stored style holds pixels for the panel width at build
  // time; that is why a new screen size has to drop the caches.
  if (it == cache.end()) it = cache.emplace(fontsize, Build(family, fontsize)).first;
  return it->second;
}

}  // namespace

int OurStyles::PixelSize(int fontsize) {
  // The cast cuts the fraction: on a panel 375 pixels wide, size 14 gives 375 × 14 / 320 = 16.4,
  // so 16.
  return static_cast<int>(MR::W() * static_cast<float>(fontsize) / NotionalPointWidth);
}

void OurStyles::CheckPortraitVsLandscape() {
  State& s = S();
  const int w = platform::Screen::width(), h = platform::Screen::height();
  if (w == s.prevWidth && h == s.prevHeight) return;
  const int frame = platform::Time::frameCount();
  // A second drop in the same frame must not free what the first one retired, as its references
  // may still be in use. With drops in frames 10, 10 and 12, the first two pile up and the third
  // frees both.
  if (s.retiredFrame != frame) s.retired.clear();
  s.retiredFrame = frame;
  // Moving the unique_ptr leaves the map where it is, so references into it survive the move.
  for (auto& cache : s.caches)
    if (cache) s.retired.push_back(std::move(cache));
  s.prevWidth = w;
  s.prevHeight = h;
}

const GuiStyle& OurStyles::LABELLJ(int fontsize) { return Lookup(kLJ, fontsize); }
const GuiStyle& OurStyles::LABELULX(int fontsize) { return Lookup(kULX, fontsize); }
const GuiStyle& OurStyles::LABELURX(int fontsize) { return Lookup(kURX, fontsize); }
const GuiStyle& OurStyles::LABELRJ(int fontsize) { return Lookup(kRJ, fontsize); }
const GuiStyle& OurStyles::LABELCJ(int fontsize) { return Lookup(kCJ, fontsize); }
const GuiStyle& OurStyles::BUTTONBASE(int fontsize) { return Lookup(kButton, fontsize); }
const GuiStyle& OurStyles::CENTERWRAP(int fontsize) { return Lookup(kCenterWrap, fontsize); }

}  // namespace qb
