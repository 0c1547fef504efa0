// fuzz_frame_results.cpp -- one step's answer of the current game carried out by the frame-results parser, as in
// play and in the attract demo, with every command reaching its real target (sounds, messages, statistics, the
// data block, the palette, the camera). Input: the answer text (see corpus/frame_results).
#include <string>

#include "FuzzSupport.h"
#include "bridge/dispatcher1.h"
#include "play/AttractMode.h"
#include "play/STATE.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qb;
  fuzz::StartInput();
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = "glim";
  game->resolutions = {{160, 200}};
  dispatcher1::UseGamesForTests({game});
  STATE::SetPresentationVerticalLimits(600, 100);
  const std::string answer(reinterpret_cast<const char*>(data), size);
  // The first byte's lowest bit runs the answer while the menu's demo exists, as the demo's steps are.
  if (size > 0 && (data[0] & 1)) AttractMode::Create();
  STATE::process_oneframe_results(answer);
  return 0;
}
