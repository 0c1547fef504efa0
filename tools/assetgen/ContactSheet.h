// ContactSheet.h -- preview sheets for people: every picture labelled on the GUI's dark backgrounds, and every
// sound's waveform. Written only on request (--contact-sheet, --waveforms), never part of the resources.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Raster.h"

namespace qb::assetgen {

struct Labelled {
  std::string label;
  Image image;
};
// The touch pads as the shell puts them together: the four-way and eight-way pad pictures turned about their
// centre, and the keypad's eight rounded keys with turned arrows. `find` gives a picture by resource path.
std::vector<Labelled> ComposedPads(const std::function<const Image&(const std::string& path)>& find);

Image ContactSheet(const std::vector<Labelled>& pictures, const std::string& labelFont);

struct Waveform {
  std::string label;
  std::vector<float> samples;
};
Image WaveformSheet(const std::vector<Waveform>& sounds, const std::string& labelFont);

}  // namespace qb::assetgen
