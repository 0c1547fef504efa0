// FuzzSupport.h -- what the fuzz targets share: the app's wiring and resources, a scratch data folder, no browser,
// the log kept in memory, and a stand-in game library that answers from the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qb::fuzz {

// Puts every subsystem back to its start (static state reset, the scratch folder emptied, the log capture
// cleared), then wires the app as main() does and points resources and data at the build's and the scratch's.
void StartInput();

// The answers the stand-in library gives, in call order, cycling: entrypoint1 and entrypoint2 each take the
// next. With none, every call answers "". Installed by StartInput's caller through InstallAnswers.
void InstallAnswers(std::vector<std::string> answers);

// The input's bytes split at each "\n" (the library's answers never hold one).
std::vector<std::string> Lines(const uint8_t* data, size_t size);

const std::string& ScratchFolder();

}  // namespace qb::fuzz
