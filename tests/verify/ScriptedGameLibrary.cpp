// ScriptedGameLibrary.cpp -- a stand-in game library for the verification worker's tests: the UNICODE codes a
// journal sends it pick a fault (loop for ever, crash, sleep), and every step answers one game over. Built as a
// shared object with the game library's four entry points; tests/server/RunVerificationTest.cpp files it as a
// trusted build.
#include <unistd.h>

namespace {

constexpr int kUnicode = 17, kGetResolutions = 8, kOneFrame = 24;
enum Fault { kLoop = 1, kCrash = 2, kSleep = 3 };

unsigned char g_picture[16];
volatile unsigned g_spin = 0;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* dispatcher1_entrypoint1(int opcode, int argument) {
  if (opcode == kUnicode && argument == kLoop)
    for (;;) g_spin = g_spin + 1;
  if (opcode == kUnicode && argument == kCrash) __builtin_trap();
  if (opcode == kUnicode && argument == kSleep) sleep(3);
  if (opcode == kGetResolutions) return "res:4x4";
  if (opcode == kOneFrame) return "appevent:finishgame,sku=glim,score=100,wave=1";
  return "";
}

__attribute__((visibility("default"))) const char* dispatcher1_entrypoint2(int, const char*) { return ""; }
__attribute__((visibility("default"))) unsigned char* dispatcher1_getkpworkbuf() { return g_picture; }
__attribute__((visibility("default"))) void dispatcher1_rendercolor(unsigned int*, int, int) {}
}
