// ContactSheet.h -- preview sheets for people: every picture labelled on the GUI's dark backgrounds, and every
// sound's waveform. Written only on request (--contact-sheet, --waveforms), never part of the resources.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Raster.h"

namespace qb::assetgen {

struct Labelled {
  std::string label;
  Image image;
};
Image ContactSheet(const std::vector<Labelled>& pictures, const std::string& labelFont);

struct Waveform {
  std::string label;
  std::vector<float> samples;
};
Image WaveformSheet(const std::vector<Waveform>& sounds, const std::string& labelFont);

}  // namespace qb::assetgen
