// NativeLibrary.cpp -- dlopen/dlsym of the game library, the test installation, and the guarded calls.
#include "platform/io/NativeLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/io/LaunchOptions.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform::NativeLibrary {
namespace {

// The loaded library. Fields say who sets and who clears them.
struct LoaderState {
  void* handle = nullptr;         // dlopen handle; null for nothing loaded or in-process functions
  NativeFunctions functions;      // all four set, or all null
  std::string explicitPath;       // set by SetExplicitPath
  std::string error;              // set by a failed Load, cleared by a successful one
  std::string loadedPath;         // set by a successful load; handle, functions, loadedPath and the warned
                                  // flags are cleared when the library is forgotten
  bool warnedNotLoaded = false;   // the "nothing loaded" line is written once per load
  bool warnedNullAnswer = false;  // the same for the line about a null answer
};

LoaderState& S() {
  static LoaderState state;
  return state;
}

bool HasAll(const NativeFunctions& f) { return f.entrypoint1 && f.entrypoint2 && f.getkpworkbuf && f.rendercolor; }

void Forget() {
  auto& s = S();
  if (s.handle) dlclose(s.handle);
  s.handle = nullptr;
  s.functions = {};
  s.loadedPath.clear();
  s.warnedNotLoaded = false;
  s.warnedNullAnswer = false;
}

const bool registered = RegisterStaticReset([] {
  Forget();
  S().explicitPath.clear();
  S().error.clear();
});

#ifndef __EMSCRIPTEN__
std::string ExecutableDirectory() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
#endif

// Opens one file and resolves the four symbols; on failure returns the reason and leaves nothing open.
std::string TryOpen(const std::string& path, void*& handle, NativeFunctions& out) {
  dlerror();
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return "cannot load '" + path + "': " + (why ? why : "unknown error");
  }
  struct Symbol {
    const char* name;
    void** slot;
  };
  void* found[4] = {};
  const Symbol symbols[] = {{"dispatcher1_entrypoint1", &found[0]},
                            {"dispatcher1_entrypoint2", &found[1]},
                            {"dispatcher1_getkpworkbuf", &found[2]},
                            {"dispatcher1_rendercolor", &found[3]}};
  for (const auto& sym : symbols) {
    *sym.slot = dlsym(handle, sym.name);
    if (!*sym.slot) {
      dlclose(handle);
      handle = nullptr;
      return "'" + path + "' lacks the entry point '" + sym.name + "'";
    }
  }
  out.entrypoint1 = reinterpret_cast<Entrypoint1Fn>(found[0]);
  out.entrypoint2 = reinterpret_cast<Entrypoint2Fn>(found[1]);
  out.getkpworkbuf = reinterpret_cast<GetKpWorkBufFn>(found[2]);
  out.rendercolor = reinterpret_cast<RenderColorFn>(found[3]);
  return {};
}

bool LoadCandidates(const std::vector<std::string>& candidates) {
  (void)registered;
  Forget();
  auto& s = S();
  std::string reasons;
  for (const auto& path : candidates) {
    void* handle = nullptr;
    NativeFunctions functions;
    std::string why = TryOpen(path, handle, functions);
    if (why.empty()) {
      s.handle = handle;
      s.functions = functions;
      s.loadedPath = path;
      s.error.clear();
      Log::Info("NATIVELIB: loaded '" + path + "'");
      return true;
    }
    reasons += reasons.empty() ? why : "; " + why;
  }
  s.error = "The game library could not be loaded: " + reasons;
  Log::Error("NATIVELIB: " + s.error);
  return false;
}

bool Usable() {
  auto& s = S();
  if (HasAll(s.functions)) return true;
  if (!s.warnedNotLoaded) {
    s.warnedNotLoaded = true;
    Log::Warning("NATIVELIB: no game library loaded; calls answer the neutral answer");
  }
  return false;
}

const char* NeverNull(const char* answer, int opcode) {
  if (answer) return answer;
  auto& s = S();
  if (!s.warnedNullAnswer) {
    s.warnedNullAnswer = true;
    Log::Warning("NATIVELIB: the library answered null to opcode " + std::to_string(opcode) + "; using \"\"");
  }
  return "";
}

}  // namespace

void SetExplicitPath(const std::string& path) { S().explicitPath = path; }

#ifdef __EMSCRIPTEN__
// The page's module holds the game library itself (cmake/Web.cmake): its entry points are plain calls.
extern "C" {
const char* dispatcher1_entrypoint1(int opcode, int argument);
const char* dispatcher1_entrypoint2(int opcode, const char* argument);
unsigned char* dispatcher1_getkpworkbuf();
void dispatcher1_rendercolor(unsigned int* pixels, int span, int flags);
}

bool Load() {
  InstallForTests({dispatcher1_entrypoint1, dispatcher1_entrypoint2, dispatcher1_getkpworkbuf, dispatcher1_rendercolor});
  S().loadedPath = "(linked in)";
  Log::Info("NATIVELIB: the game library is linked into the page");
  return true;
}
#else
bool Load() {
  if (!S().explicitPath.empty()) return LoadCandidates({S().explicitPath});
  if (const std::string& asked = LaunchOptions::Current().libraryPath; !asked.empty()) return LoadCandidates({asked});
  std::vector<std::string> candidates;
  std::string dir = ExecutableDirectory();
  if (!dir.empty()) candidates.push_back(dir + "/" + kFileName);
  candidates.push_back(kFileName);
  return LoadCandidates(candidates);
}
#endif

bool LoadFrom(const std::string& path) { return LoadCandidates({path}); }

void Unload() { Forget(); }

bool IsLoaded() { return HasAll(S().functions); }
const std::string& Error() { return S().error; }
const std::string& LoadedPath() { return S().loadedPath; }

void InstallForTests(const NativeFunctions& functions) {
  Forget();
  if (!HasAll(functions)) {
    S().error = "InstallForTests: all four functions are required";
    Log::Error("NATIVELIB: " + S().error);
    return;
  }
  S().functions = functions;
  S().loadedPath = "(in-process)";
  S().error.clear();
}

const char* CallEntrypoint1(int opcode, int argument) {
  if (!Usable()) return "";
  return NeverNull(S().functions.entrypoint1(opcode, argument), opcode);
}

const char* CallEntrypoint2(int opcode, const char* argument) {
  if (!Usable()) return "";
  return NeverNull(S().functions.entrypoint2(opcode, argument), opcode);
}

const unsigned char* CallGetKpWorkBuf() {
  if (!Usable()) return nullptr;
  return S().functions.getkpworkbuf();
}

void CallRenderColor(unsigned int* pixels, int span, int flags) {
  if (!Usable()) return;
  S().functions.rendercolor(pixels, span, flags);
}

}  // namespace qb::platform::NativeLibrary
