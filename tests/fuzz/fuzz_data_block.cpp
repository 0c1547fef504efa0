// fuzz_data_block.cpp -- the data block reader over any file content: what it takes as a block must upload as
// bytes 0..255 (two letters a byte), and what it refuses must be moved aside, never left to be written over.
// Input: the file's bytes (see corpus/data_block for real blocks).
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "bridge/Zelk2DGame.h"
#include "platform/io/DataFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qb;
  fuzz::StartInput();
  Zelk2DGame game(0);
  game.appsku = "glim";
  game.datablocksize = 47;
  const std::string path = fuzz::ScratchFolder() + "/" + game.DataBlockFileName();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::optional<std::string> block = game.GetDataBlock();
  if (block) {
    // The upload of test1::ResetAndInitializeAppWithDataAndParameters.
    for (size_t i = 0; i + 1 < block->size(); i += 2) {
      const int byte = ((*block)[i] - 'A') * 16 + ((*block)[i + 1] - 'a');
      if (byte < 0 || byte > 255) abort();
    }
    if (block->size() % 2 || *block != std::string(reinterpret_cast<const char*>(data), size)) abort();
  } else if (std::filesystem::exists(path)) {
    abort();  // refused, yet still under its name: the next save would overwrite it
  }
  return 0;
}
