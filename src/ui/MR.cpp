// MR.cpp -- the screen metrics, recomputed from the screen size on every read.
#include "ui/MR.h"

#include "platform/device/Screen.h"

namespace qb {
namespace {

float SW() { return static_cast<float>(platform::Screen::width()); }
float SH() { return static_cast<float>(platform::Screen::height()); }

// The full area is capped only on a landscape screen wider than WIDEASP.
bool FullAreaCapped() { return SH() < SW() && MR::WIDE(); }

}  // namespace

float MR::ASPECT() { return SH() > 0 ? SW() / SH() : 1.0f; }
bool MR::TALL() { return ASPECT() < TALLASP; }
bool MR::WIDE() { return ASPECT() > WIDEASP; }
bool MR::LS() { return SH() < SW(); }
float MR::MINAXIS() { return SW() < SH() ? SW() : SH(); }

float MR::TOP() {
  if (SW() > SH() || !TALL()) return 0;
  return (SH() - SW() / TALLASP) / SH() * 0.5f;
}

float MR::Y() { return TOP() * SH(); }
float MR::YS() { return TOP() * SH() * 1.05f; }
float MR::H() { return SH() - 2 * TOP() * SH(); }
float MR::B() { return H() + TOP() * SH(); }
float MR::W() { return LS() ? H() * PANELASPECT : SW(); }
float MR::X() { return (SW() - W()) * 0.5f; }
float MR::FW() { return FullAreaCapped() ? SH() * WIDEASP : SW(); }
float MR::FX() { return FullAreaCapped() ? (SW() - FW()) * 0.5f : 0.0f; }

platform::Rect MR::SR(float fx, float fy, float fw, float fh) {
  const float w = W(), h = H();
  return {(SW() - w) * 0.5f + w * fx, TOP() * SH() + h * fy, w * fw, h * fh};
}

platform::Rect MR::SRS(float fx, float fy, float fw, float fh) { return SR(fx, fy, fw, fh); }

platform::Rect MR::FR(float fx, float fy, float fw, float fh) {
  const float w = FW(), h = H();
  return {FX() + w * fx, TOP() * SH() + h * fy, w * fw, h * fh};
}

platform::Rect MR::mr8(int n) {
  const float h = H();
  const float r = h / 9;
  int k = n < 0 ? n + 8 : n;
  k %= 8;  // C++'s remainder keeps the dividend's sign, as the row rule wants
  return {(SW() - 4 * r) * 0.5f, TOP() * SH() + static_cast<float>(k) * h / 9 + 0.5f * r, 4 * r, r};
}

}  // namespace qb
