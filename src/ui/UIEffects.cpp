// UIEffects.cpp -- the pulses, from scaled and unscaled time since start-up.
#include "ui/UIEffects.h"

#include <cmath>

#include "platform/gui/Gui.h"
#include "platform/scene/Time.h"

namespace qb {
namespace {

// The scale is stepped to hundredths, a pixel at most at the edges of a button: the pulse then takes 21 sizes,
// each drawn once into a kept copy, and near its turns it stays a few frames on one.
void ScaleAbout(float frequency, platform::Vector2 pivot) {
  const float s = std::round((std::sin(platform::Time::unscaledTime() * frequency) * 0.1f + 1) * 100) / 100;
  platform::Gui::matrix = platform::Matrix2D::Identity();
  platform::Gui::ScaleAroundPivot({s, s}, pivot);
}

}  // namespace

platform::Color UIEffects::Glowy(platform::Color c) {
  // Scaled time drives this one, so the glow holds still while the time scale is zero.
  const float k = std::sin(platform::Time::time() * 10) * 0.15f + 0.8f;
  return {k * c.r, k * c.g, k * c.b, 1};
}

platform::Color UIEffects::Glowy() { return Glowy(platform::Color::White()); }

platform::Color UIEffects::Yellowy() {
  // Only blue swings, between 0.4 and 1.0.
  const float k = std::sin(platform::Time::unscaledTime() * 15) * 0.3f + 0.7f;
  return {1, 1, k, 1};
}

void UIEffects::Wiggle(const platform::Rect& r) {
  // The pivot lies at 0.7 of the height: y 100 and height 50 give 135.
  ScaleAbout(12, {r.x + r.width * 0.5f, r.y + r.height * 0.5f + 0.2f * r.height});
}

void UIEffects::WiggleRJ(const platform::Rect& r) {
  ScaleAbout(13, {r.x + r.width * 0.5f + 0.4f * r.width, r.y + r.height * 0.5f});
}

}  // namespace qb
