// FuzzSupport.cpp -- the shared set-up of the fuzz targets.
#include "FuzzSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "app/Wiring.h"
#include "platform/device/Device.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Resources.h"
#include "platform/scene/StaticState.h"

namespace qb::fuzz {
namespace {

// Puts the fuzz targets at a known start and swaps the native library for functions that answer
// from a list. StartInput clears the old state first, wires the app and leaves the list empty; a
// target then passes its own lines to InstallAnswers, which has to come second. Both text entry
// points share one cursor, so answers go out in call order whichever is called.
std::vector<std::string> g_answers;
size_t g_next = 0;

const char* NextAnswer() {
  // Returning here also keeps the modulo below from dividing by zero. With two answers, successive
  // calls get 0, 1, 0, 1.
  if (g_answers.empty()) return "";
  return g_answers[g_next++ % g_answers.size()].c_str();
}

const char* Entrypoint1(int, int) { return NextAnswer(); }
const char* Entrypoint2(int, const char*) { return NextAnswer(); }
unsigned char* NoWorkBuffer() { return nullptr; }
void NoColour(unsigned int*, int, int) {}

platform::Log::Capture& Quiet() {
  static platform::Log::Capture capture;  // the lines of one input; cleared by StartInput
  return capture;
}

}  // namespace

const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qb-fuzz-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so pattern then holds the real
    // folder.
    if (!mkdtemp(pattern.data())) abort();
    return pattern;
  }();
  return folder;
}

void StartInput() {
  Quiet().Clear();
  platform::ResetStaticStateForTests();
  // The error_code overloads keep a failed listing or delete from throwing.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  platform::DataFolder::SetPath(ScratchFolder());
  platform::Resources::SetRoot(QB_FUZZ_RESOURCES_DIR);
  platform::Device::SetLauncherForTests([](const std::vector<std::string>&) { return true; });
  app::InstallWiring();
  InstallAnswers({});
}

void InstallAnswers(std::vector<std::string> answers) {
  g_answers = std::move(answers);
  g_next = 0;
  platform::NativeLibrary::InstallForTests({Entrypoint1, Entrypoint2, NoWorkBuffer, NoColour});
}

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(data[i]);
  }
  return lines;
}

}  // namespace qb::fuzz
