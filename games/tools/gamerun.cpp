// gamerun.cpp -- runs one game of libdozadud.so the way the shell does (through its four entry points):
// in an SDL window for a person, or headless from a script of inputs, writing PNG frames to look at.
//   gamerun --game glim                       window: arrows, Space/LCtrl FIRE1, X/LAlt FIRE2, mouse = touch
//   gamerun --game glim --script s.txt --png out --every 30
// Script lines: "frames N keys=LEFT|FIRE1 text=abc enter intent=900 touch=x,y analog=1:0.75 cheat=L snap".
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Entry1 = const char* (*)(int, int);
using Entry2 = const char* (*)(int, const char*);
using RenderColor = void (*)(unsigned int*, int, int);

// Command codes for the first argument of call1; the codes in the next enum go to call2 instead,
// whose second argument is text. The values are a contract with the loaded library, so they can't
// be renumbered here alone.
enum { kGetMaxGames = 4, kSetGameNo = 5, kReset = 6, kGetAppName = 7, kGetResolutions = 8, kSetResolution = 11,
       kGetData = 12, kRewind = 13, kWrite1 = 14, kGain = 15, kLose = 16, kUnicode = 17, kCheat = 18,
       kHardkeys = 19, kTouch = 20, kAnalog = 21, kOneFrame = 24 };
enum { kTesting1 = 1002, kClearParams = 1003, kSetParam = 1004, kSetControls = 1005 };

struct Library {
  Entry1 call1 = nullptr;
  Entry2 call2 = nullptr;
  RenderColor render = nullptr;
};

struct Options {
  std::string library = QB_DOZADUD_DEFAULT;
  std::string game = "0";
  int resolution = 0;
  std::string script, pngDir = ".";
  int every = 30, zoom = 3;
  bool touch = false, verbose = false;
  std::vector<std::string> params;
  std::string dataIn, dataOut;  // letter-encoded data block files
};

// Bits of the mask sent with kHardkeys, so LEFT|FIRE1 is 8 + 64 = 72. RunWindow builds the same
// mask from literal numbers, so a changed bit has to change in both places.
const std::map<std::string, int> kKeyNames = {{"POWER", 1}, {"UP", 2},     {"DOWN", 4},  {"LEFT", 8},
                                              {"RIGHT", 16}, {"FIRE2", 32}, {"FIRE1", 64}, {"CRADLE", 128}};

// The handle is never closed, which keeps the three function pointers valid until the process
// ends. All three symbols must resolve for the load to count.
bool Load(const std::string& path, Library& lib) {
  void* handle = dlopen(path.c_str(), RTLD_NOW);
  if (!handle) {
    std::fprintf(stderr, "gamerun: cannot load %s: %s\n", path.c_str(), dlerror());
    return false;
  }
  lib.call1 = reinterpret_cast<Entry1>(dlsym(handle, "dispatcher1_entrypoint1"));
  lib.call2 = reinterpret_cast<Entry2>(dlsym(handle, "dispatcher1_entrypoint2"));
  lib.render = reinterpret_cast<RenderColor>(dlsym(handle, "dispatcher1_rendercolor"));
  return lib.call1 && lib.call2 && lib.render;
}

// Selects each game in turn to read its metadata, so the library's current game changes as a side
// effect. A game matches by sku or by its index in decimal, and the first match wins; -1 means
// none. The closing semicolon in the search stops "gli" from matching "sku:glim;".
int FindGame(const Library& lib, const std::string& wanted) {
  // The count follows a four-character prefix in the reply, which the + 4 steps over.
  int count = std::atoi(lib.call1(kGetMaxGames, 0) + 4);
  for (int i = 0; i < count; ++i) {
    lib.call1(kSetGameNo, i);
    std::string meta = lib.call1(kGetAppName, 0);
    if (meta.find("sku:" + wanted + ";") != std::string::npos || wanted == std::to_string(i)) return i;
  }
  return -1;
}

// Picks entry number resolution from a reply such as "res:160x200;res:320x240", where 1 gives 320
// by 240. Items that don't parse are dropped before counting, and an index outside the list leaves
// 160 by 160.
void Size(const Library& lib, int resolution, int& w, int& h) {
  std::string list = lib.call1(kGetResolutions, 0);
  std::vector<std::pair<int, int>> sizes;
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ';'))
    if (int a, b; std::sscanf(item.c_str(), "res:%dx%d", &a, &b) == 2) sizes.push_back({a, b});
  w = 160, h = 160;
  if (resolution >= 0 && resolution < static_cast<int>(sizes.size())) w = sizes[static_cast<size_t>(resolution)].first, h = sizes[static_cast<size_t>(resolution)].second;
}

// Splits the reply at semicolons and keeps whole commands, so "fps:30;msg:hi" prints as "msg:hi"
// unless verbose is set. A null or empty reply, or one with nothing left after filtering, prints
// no line.
void Report(int frame, const char* results, bool verbose) {
  if (!results || !*results) return;
  std::string r = results;
  if (!verbose) {
    // Without --verbose only the events a developer looks for: starts, finishes, messages.
    std::string kept;
    std::stringstream ss(r);
    std::string cmd;
    while (std::getline(ss, cmd, ';'))
      if (cmd.rfind("appevent:", 0) == 0 || cmd.rfind("msg:", 0) == 0 || cmd.rfind("err:", 0) == 0)
        kept += (kept.empty() ? "" : ";") + cmd;
    r = kept;
  }
  // The cut comes after the filtering, so long runs of dropped commands can't push a wanted
  // message out of the line.
  if (r.size() > 300) r = r.substr(0, 300) + "...";
  if (!r.empty()) std::printf("%6d %s\n", frame, r.c_str());
}

void StartGame(const Library& lib, const Options& opt, int gameNo) {
  // Starts as the shell's play scene does: without TESTING1 the library takes the run for the menu's
  // demo and would not keep its scores for --data-out.
  lib.call2(kTesting1, "test1 is testing...");
  lib.call1(kSetGameNo, gameNo);
  lib.call1(kSetResolution, opt.resolution);
  lib.call1(kReset, 1);
  lib.call2(kClearParams, nullptr);
  if (!opt.dataIn.empty()) {
    std::ifstream in(opt.dataIn);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lib.call1(kRewind, 0);
    // Each byte is two letters: the high half counts from 'A', the low half from 'a', so "Bc"
    // becomes (1 << 4) | 2 = 18. An odd last character, such as a single final newline, is
    // ignored.
    for (size_t i = 0; i + 1 < text.size(); i += 2) lib.call1(kWrite1, ((text[i] - 'A') << 4) | (text[i + 1] - 'a'));
  }
  std::vector<std::string> params = {opt.touch ? "configure.touch=1" : "configure.pc=1",
                                     opt.touch ? "configure.keyboard=0" : "configure.keyboard=1",
                                     "configure.showhowtoplay=1"};
  // Parameters from the command line are sent after the built-in ones, in the order they were
  // given.
  params.insert(params.end(), opt.params.begin(), opt.params.end());
  for (const auto& p : params) lib.call2(kSetParam, p.c_str());
  // These two replies are printed in full whatever --verbose says, under frame number 0.
  Report(0, lib.call1(kGain, 0), true);
  Report(0, lib.call2(kSetControls, ""), true);
}

bool SavePng(const Library& lib, int w, int h, int zoom, const std::string& path) {
  // The library draws into rows of 512 pixels, and the game's picture is the top-left w by h part.
  // That is why the surface below has a pitch of 512 * 4 bytes rather than w * 4.
  std::vector<unsigned int> pixels(512 * 512, 0);
  lib.render(pixels.data(), 512, 0);
  // This surface borrows the vector's memory without copying it, so pixels must outlive frame.
  // Freeing the surface leaves the pixels alone.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, 512 * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, w * zoom, h * zoom, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect dst{0, 0, w * zoom, h * zoom};
  // A surface with alpha blends by default. Turning that off copies colour and alpha unchanged
  // instead of mixing them with the blank target.
  SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(frame, nullptr, big, &dst);
  bool ok = IMG_SavePNG(big, path.c_str()) == 0;
  SDL_FreeSurface(big);
  SDL_FreeSurface(frame);
  if (!ok) std::fprintf(stderr, "gamerun: cannot write %s\n", path.c_str());
  return ok;
}

// Both run modes call this after kLose, so the block is read once the game has been told to stop.
void SaveData(const Library& lib, const Options& opt) {
  if (opt.dataOut.empty()) return;
  std::ofstream(opt.dataOut) << lib.call1(kGetData, 0);
}

// Only an unreadable script gives a non-zero result; a bad line is reported and skipped, and the
// run goes on with the next one.
int RunScript(const Library& lib, const Options& opt, int w, int h) {
  std::ifstream in(opt.script);
  if (!in) {
    std::fprintf(stderr, "gamerun: cannot read script %s\n", opt.script.c_str());
    return 1;
  }
  int frame = 0, shots = 0;
  std::string line;
  // The name uses the number of frames already run, so with --every 30 the first periodic picture
  // is frame_00030.png.
  auto snap = [&] {
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%05d.png", frame);
    SavePng(lib, w, h, opt.zoom, opt.pngDir + name);
    ++shots;
  };
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string word;
    // Declared inside the loop, so no input carries over: a key held across two script lines must
    // be named on both. A touch of -1 means nothing is touching.
    int count = 0, keys = 0, touch = -1;
    std::vector<int> typed, cheats, analog;
    bool snapNow = false;
    if (!(ss >> word) || word[0] == '#') continue;
    if (word != "frames" || !(ss >> count)) {
      std::fprintf(stderr, "gamerun: bad script line '%s'\n", line.c_str());
      continue;
    }
    while (ss >> word) {
      // Names missing from kKeyNames add no bits and give no message.
      if (word.rfind("keys=", 0) == 0) {
        std::stringstream ks(word.substr(5));
        std::string k;
        while (std::getline(ks, k, '|')) keys |= kKeyNames.count(k) ? kKeyNames.at(k) : 0;
      } else if (word.rfind("text=", 0) == 0) {
        // The line is split at white space, so an underscore stands for a space in typed text.
        for (unsigned char c : word.substr(5)) typed.push_back(c == '_' ? ' ' : c);
      } else if (word == "enter") {
        typed.push_back(13);
      } else if (word.rfind("intent=", 0) == 0) {
        typed.push_back(std::atoi(word.c_str() + 7));
      } else if (word.rfind("touch=", 0) == 0) {
        int x = 0, y = 0;
        // A point is packed into one int as x + 1000 * y, so touch=40,120 is sent as 120040.
        if (std::sscanf(word.c_str() + 6, "%d,%d", &x, &y) == 2) touch = x + 1000 * y;
      } else if (word.rfind("analog=", 0) == 0) {
        int ch = 0;
        float v = 0.5f;
        // The channel sits above bit 24 and the value is in whole hundredths, so analog=1:0.75
        // becomes (1 << 24) | 75.
        if (std::sscanf(word.c_str() + 7, "%d:%f", &ch, &v) == 2) analog.push_back((ch << 24) | static_cast<int>(v * 100));
      } else if (word.rfind("cheat=", 0) == 0 && word.size() > 6) {
        cheats.push_back(static_cast<unsigned char>(word[6]));
      } else if (word == "snap") {
        snapNow = true;
      }
    }
    for (int i = 0; i < count; ++i) {
      // Typed codes and cheats are events, so they go out once, on the line's first frame. Analog,
      // touch and keys are states and are sent again before every frame. With "frames 0" none of
      // them is sent, though snap still takes a picture.
      if (i == 0) {
        for (int c : typed) lib.call1(kUnicode, c);
        for (int c : cheats) lib.call1(kCheat, c);
      }
      for (int a : analog) lib.call1(kAnalog, a);
      lib.call1(kTouch, touch);
      lib.call1(kHardkeys, keys);
      Report(frame, lib.call1(kOneFrame, 0), opt.verbose);
      ++frame;
      // Testing every first lets 0 or less turn periodic pictures off and avoids a remainder by
      // zero.
      if (opt.every > 0 && frame % opt.every == 0) snap();
    }
    if (snapNow) snap();
  }
  Report(frame, lib.call1(kLose, 0), opt.verbose);
  SaveData(lib, opt);
  std::printf("gamerun: %d frames, %d pictures in %s\n", frame, shots, opt.pngDir.c_str());
  return 0;
}

int RunWindow(const Library& lib, const Options& opt, int w, int h) {
  SDL_Window* window = SDL_CreateWindow("gamerun", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * opt.zoom,
                                        h * opt.zoom, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "gamerun: no window: %s\n", SDL_GetError());
    return 1;
  }
  // The texture matches the 512 by 512 pixel buffer; the src rectangle below picks out the game's
  // part, which the renderer stretches over the window.
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 512, 512);
  std::vector<unsigned int> pixels(512 * 512, 0);
  SDL_StartTextInput();
  int frame = 0, fps = 30;
  Uint32 next = SDL_GetTicks();
  for (bool running = true; running;) {
    for (SDL_Event e; SDL_PollEvent(&e);) {
      if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) running = false;
      // Return and Backspace produce no text input event, so they are sent from the key event as
      // codes 13 and 8.
      if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_BACKSPACE))
        lib.call1(kUnicode, e.key.keysym.sym == SDLK_RETURN ? 13 : 8);
      // Only ASCII passes: a first byte with the high bit set begins a multi-byte UTF-8 character.
      if (e.type == SDL_TEXTINPUT && e.text.text[0] && !(e.text.text[0] & 0x80)) lib.call1(kUnicode, e.text.text[0]);
    }
    // This array is brought up to date by the event polling above, so it must be read after that
    // loop.
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    int keys = (k[SDL_SCANCODE_UP] ? 2 : 0) | (k[SDL_SCANCODE_DOWN] ? 4 : 0) | (k[SDL_SCANCODE_LEFT] ? 8 : 0) |
               (k[SDL_SCANCODE_RIGHT] ? 16 : 0) | (k[SDL_SCANCODE_X] || k[SDL_SCANCODE_LALT] ? 32 : 0) |
               (k[SDL_SCANCODE_SPACE] || k[SDL_SCANCODE_LCTRL] ? 64 : 0);
    int mx = 0, my = 0;
    bool down = SDL_GetMouseState(&mx, &my) & SDL_BUTTON_LMASK;
    // Window coordinates are divided by the zoom to get game pixels: at zoom 3 the mouse at
    // 120,360 is touch 40,120, packed as in RunScript.
    lib.call1(kTouch, down ? (mx / opt.zoom) + 1000 * (my / opt.zoom) : -1);
    lib.call1(kHardkeys, keys);
    const char* results = lib.call1(kOneFrame, 0);
    Report(frame++, results, opt.verbose);
    // A rate given by the game is held to 5 to 60 and stays in force until another one arrives. It
    // must be read before the next call1, which may overwrite the reply.
    if (const char* f = std::strstr(results, "fps:")) fps = std::max(5, std::min(60, std::atoi(f + 4)));
    lib.render(pixels.data(), 512, 0);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 512 * 4);
    SDL_Rect src{0, 0, w, h};
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, &src, nullptr);
    SDL_RenderPresent(renderer);
    // Pacing works towards a deadline: at 30 fps each step adds 33 ms, so a frame that took 20 ms
    // waits 13. When a frame is late the deadline moves to now, so lost time isn't made up by a
    // burst of fast frames.
    next += 1000 / fps;
    Uint32 now = SDL_GetTicks();
    if (next > now) SDL_Delay(next - now);
    else next = now;
  }
  Report(frame, lib.call1(kLose, 0), opt.verbose);
  SaveData(lib, opt);
  SDL_DestroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances i past the argument it takes, so the loop doesn't read a value as an option. At the
    // end of the line it gives an empty string, which the numeric options turn into 0.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--lib") opt.library = value();
    else if (a == "--game") opt.game = value();
    else if (a == "--res") opt.resolution = std::atoi(value().c_str());
    else if (a == "--script") opt.script = value();
    else if (a == "--png") opt.pngDir = value();
    else if (a == "--every") opt.every = std::atoi(value().c_str());
    else if (a == "--zoom") opt.zoom = std::max(1, std::atoi(value().c_str()));
    else if (a == "--touch") opt.touch = true;
    else if (a == "--verbose") opt.verbose = true;
    else if (a == "--param") opt.params.push_back(value());
    else if (a == "--data-in") opt.dataIn = value();
    else if (a == "--data-out") opt.dataOut = value();
    else {
      // Any unknown option ends here with code 2, while failures to load, find a game or start SDL
      // give 1.
      std::fprintf(stderr,
                   "usage: gamerun [--lib PATH] [--game SKU|N] [--res N] [--script FILE --png DIR --every K]\n"
                   "               [--zoom Z] [--touch] [--verbose] [--param key=value] [--data-in F] [--data-out F]\n");
      return 2;
    }
  }
  Library lib;
  if (!Load(opt.library, lib)) return 1;
  int gameNo = FindGame(lib, opt.game);
  if (gameNo < 0) {
    std::fprintf(stderr, "gamerun: no game '%s'\n", opt.game.c_str());
    return 1;
  }
  lib.call1(kSetGameNo, gameNo);
  int w = 160, h = 160;
  Size(lib, opt.resolution, w, h);
  std::string meta = lib.call1(kGetAppName, 0);  // answers share one buffer: copy before the next call
  std::string sizes = lib.call1(kGetResolutions, 0);
  std::printf("gamerun: %s\n          %s (%dx%d)\n", meta.c_str(), sizes.c_str(), w, h);
  // A scripted run starts no video subsystem, so it needs no display; SavePng works on surfaces in
  // memory.
  if (SDL_Init(opt.script.empty() ? SDL_INIT_VIDEO : 0) != 0) {
    std::fprintf(stderr, "gamerun: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  StartGame(lib, opt, gameNo);
  int rc = opt.script.empty() ? RunWindow(lib, opt, w, h) : RunScript(lib, opt, w, h);
  SDL_Quit();
  return rc;
}
