// NativeLibrary.h -- loads the game library libdozadud.so and resolves its four C entry points.
// dispatcher1 is its one caller; tests install in-process functions instead of a file.
#pragma once

#include <string>

namespace qb::platform {

// The four exported functions of the game library, as the library declares them.
using Entrypoint1Fn = const char* (*)(int opcode, int argument);
using Entrypoint2Fn = const char* (*)(int opcode, const char* argument);  // argument may be null
using GetKpWorkBufFn = unsigned char* (*)();
using RenderColorFn = void (*)(unsigned int* pixels, int span, int flags);  // span x span RGBA8

struct NativeFunctions {
  Entrypoint1Fn entrypoint1 = nullptr;
  Entrypoint2Fn entrypoint2 = nullptr;
  GetKpWorkBufFn getkpworkbuf = nullptr;
  RenderColorFn rendercolor = nullptr;
};

// Loading. Load() tries, in order: the explicit path set with SetExplicitPath, else the one --library gave
// (LaunchOptions; either, when set, is the only candidate), "libdozadud.so" next to the running executable,
// then the dynamic loader's own search ("libdozadud.so" by name). It never throws: on failure it keeps nothing loaded, stores a
// readable message in Error() and logs it. Loading again first unloads what was loaded.
namespace NativeLibrary {

inline constexpr const char* kFileName = "libdozadud.so";

void SetExplicitPath(const std::string& path);  // "" goes back to the default search
bool Load();
bool LoadFrom(const std::string& path);        // exactly this file, no search
void Unload();

bool IsLoaded();
const std::string& Error();       // why the last Load failed; "" after a success
const std::string& LoadedPath();  // the file in use; "(in-process)" for InstallForTests

// Replaces whatever is loaded with in-process functions (the scripted fake). Every function must be set.
void InstallForTests(const NativeFunctions& functions);

// Calls. With nothing loaded, or when the library breaks its promise and returns null, the text calls
// answer "" (the neutral answer), getkpworkbuf answers null and rendercolor leaves the pixels alone;
// each of those cases logs once per load so a 30 Hz loop does not flood the log.
// The returned text stays the library's and is valid only until the next call: copy it at once.
const char* CallEntrypoint1(int opcode, int argument);
const char* CallEntrypoint2(int opcode, const char* argument);
const unsigned char* CallGetKpWorkBuf();
void CallRenderColor(unsigned int* pixels, int span, int flags);  // exceptions from the callee pass through

}  // namespace NativeLibrary
}  // namespace qb::platform
