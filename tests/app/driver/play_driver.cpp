// play_driver.cpp -- quillbox's own start-up with the keyboard replaced by a key script, so the end-to-end
// scripts in tests/app/ can play a game to its end headless and kill the process as a player's crash would.
// Usage: qb_play_driver KEYSCRIPT [quillbox flags...]. A script line is "FRAMES KEY+KEY..." (key names as
// KeyCodeFromName reads them, "-" for none): those keys are held for that many frames; "#" starts a comment.
// After the last line no key is held and the run goes on to its --frames.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/RegisterScenes.h"
#include "app/StartUp.h"
#include "app/Wiring.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Http.h"
#include "platform/io/LaunchOptions.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/scene/Engine.h"

namespace {

using namespace qb::platform;

struct Hold {
  int frames = 0;
  std::set<int> keys;
};

// The script's lines; false (with a message) on a line that does not read.
bool ReadScript(const std::string& path, std::vector<Hold>& script, std::string& error) {
  std::ifstream in(path);
  if (!in) return error = "cannot read " + path, false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    Hold hold;
    std::string keys;
    if (!(words >> hold.frames)) continue;
    words >> keys;
    for (size_t start = 0; keys != "-" && start < keys.size();) {
      const size_t plus = std::min(keys.find('+', start), keys.size());
      const KeyCode code = KeyCodeFromName(keys.substr(start, plus - start));
      if (code == KeyCode::None) return error = path + ":" + std::to_string(number) + ": unknown key", false;
      hold.keys.insert(static_cast<int>(code));
      start = plus + 1;
    }
    script.push_back(hold);
  }
  return true;
}

// Presses and releases the script's keys at step 2 of each frame, where injected input belongs.
class KeyFeed {
 public:
  explicit KeyFeed(std::vector<Hold> script) : script_(std::move(script)) {}
  void Step() {
    while (line_ < script_.size() && left_ == 0) {
      Change(script_[line_].keys);
      left_ = script_[line_++].frames;
    }
    if (left_ > 0) {
      --left_;
    } else {
      Change({});
    }
  }

 private:
  void Change(const std::set<int>& keys) {
    for (int key : held_)
      if (!keys.count(key)) Input::Inject::KeyUp(key);
    for (int key : keys)
      if (!held_.count(key)) Input::Inject::KeyDown(key);
    held_ = keys;
  }
  std::vector<Hold> script_;
  size_t line_ = 0;
  int left_ = 0;
  std::set<int> held_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qb_play_driver KEYSCRIPT [quillbox flags...]\n");
    return 2;
  }
  std::vector<Hold> script;
  LaunchOptions& options = LaunchOptions::Current();
  std::string error;
  if (!ReadScript(argv[1], script, error) ||
      !ParseLaunchOptions(std::vector<std::string>(argv + 2, argv + argc), options, error)) {
    std::fprintf(stderr, "qb_play_driver: %s\n", error.c_str());
    return 2;
  }
  // As main() does, in the same order.
  if (options.platformGiven) Device::SetPlatformKind(options.platform);
  DataFolder::SetPath(options.dataDir.empty() ? DataFolder::Path() : options.dataDir);
  Log::OpenFile(DataFolder::Path() + "/quillbox.log");
  Prefs::Open(DataFolder::Path() + "/prefs.sqlite3");
  qb::app::RegisterScenes();
  qb::app::InstallWiring();
  options.engine.startScene = "empty";
  Engine engine(options.engine);
  if (!engine.Init()) return 1;
  KeyFeed feed(std::move(script));
  engine.AddHook(FrameHook::AfterEvents, [&feed] { feed.Step(); });
  if (qb::app::LoadLibraryAndCatalogue() && !options.playSku.empty()) qb::app::StartPlay(options.playSku);
  const int status = engine.Run();
  Http::Shutdown();
  Prefs::Close();
  Log::CloseFile();
  return status;
}
