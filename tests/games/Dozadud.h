// Dozadud.h -- the game tests' handle on libdozadud.so: loaded with dlopen and driven only through its
// four entry points, as the shell drives it. A fresh instance loads a private copy of the file, so
// its static state starts from nothing whatever other tests did before.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace qb::gametest {

enum Op1 {
  GETVERSION = 1, SETPLATFORM = 2, SETLANDSCAPE = 3, GETMAXGAMES = 4, SETGAMENO = 5, RESET = 6, GETAPPNAME = 7,
  GETRESOLUTIONS = 8, SETRESOLUTION = 11, GETDATA = 12, REWINDDATA = 13, WRITE1DATA = 14, GAIN = 15, LOSE = 16,
  UNICODE = 17, CHEATKEY = 18, HARDKEYS = 19, TOUCHINFO = 20, ANALOG = 21, ONEFRAME = 24, MAXIMUM1 = 25
};
enum Op2 { GETVERSION2 = 1001, TESTING1 = 1002, CLEAR_PARAMS = 1003, SET_PARAM = 1004, SET_CONTROLS = 1005 };

class Dozadud {
 public:
  // fresh: load a private copy of the library (its own static state) instead of the shared one.
  explicit Dozadud(bool fresh = false) {
    std::string path = QB_DOZADUD_PATH;
    if (fresh) {
      static int copies = 0;
      copy_ = std::filesystem::temp_directory_path() /
              ("dozadud_test_" + std::to_string(::getpid()) + "_" + std::to_string(copies++) + ".so");
      std::filesystem::copy_file(path, copy_, std::filesystem::copy_options::overwrite_existing);
      path = copy_.string();
    }
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    call1_ = reinterpret_cast<const char* (*)(int, int)>(dlsym(handle_, "dispatcher1_entrypoint1"));
    call2_ = reinterpret_cast<const char* (*)(int, const char*)>(dlsym(handle_, "dispatcher1_entrypoint2"));
    workbuf_ = reinterpret_cast<unsigned char* (*)()>(dlsym(handle_, "dispatcher1_getkpworkbuf"));
    render_ = reinterpret_cast<void (*)(unsigned int*, int, int)>(dlsym(handle_, "dispatcher1_rendercolor"));
  }
  ~Dozadud() {
    if (!copy_.empty()) {
      if (handle_) dlclose(handle_);
      std::error_code ignored;
      std::filesystem::remove(copy_, ignored);
    }
  }
  Dozadud(const Dozadud&) = delete;
  Dozadud& operator=(const Dozadud&) = delete;

  bool Loaded() const { return call1_ && call2_ && workbuf_ && render_; }

  // Answers are copied at once, as the shell does; the library's buffer lasts only until its next call.
  std::string Call1(int op, int arg) {
    const char* r = call1_(op, arg);
    return r ? r : "<null>";
  }
  std::string Call2(int op, const char* arg) {
    const char* r = call2_(op, arg);
    return r ? r : "<null>";
  }
  const unsigned char* WorkBuffer() { return workbuf_(); }
  void Render(std::vector<uint32_t>& pixels, int span) { render_(pixels.data(), span, 0); }

  int GameCount() { return std::atoi(Call1(GETMAXGAMES, 0).substr(4).c_str()); }

 private:
  void* handle_ = nullptr;
  std::filesystem::path copy_;
  const char* (*call1_)(int, int) = nullptr;
  const char* (*call2_)(int, const char*) = nullptr;
  unsigned char* (*workbuf_)() = nullptr;
  void (*render_)(unsigned int*, int, int) = nullptr;
};

// The library every test shares (loaded once, never unloaded).
inline Dozadud& Shared() {
  static Dozadud library;
  return library;
}

}  // namespace qb::gametest
