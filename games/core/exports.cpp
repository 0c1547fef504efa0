// exports.cpp -- the library's four C entry points, the only symbols it exports.
#include "core/Library.h"

// Forwards each C call to the one Library instance, which is built on first use; the macro gives
// the functions C linkage and default visibility, and returned text points into that instance's
// answer buffer.
#define QB_EXPORT extern "C" __attribute__((visibility("default")))

QB_EXPORT const char* dispatcher1_entrypoint1(int opcode, int argument) {
  return qb::games::Library::Instance().Call1(opcode, argument);
}

QB_EXPORT const char* dispatcher1_entrypoint2(int opcode, const char* argument) {
  return qb::games::Library::Instance().Call2(opcode, argument);
}

QB_EXPORT unsigned char* dispatcher1_getkpworkbuf() { return qb::games::Library::Instance().WorkBuffer(); }

QB_EXPORT void dispatcher1_rendercolor(unsigned int* pixels, int span, int /*flags*/) {
  qb::games::Library::Instance().RenderColor(reinterpret_cast<uint8_t*>(pixels), span);
}
